// Removed once the Qt front end has sources of its own.
