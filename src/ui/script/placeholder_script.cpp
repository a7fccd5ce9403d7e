// Removed once the scripted front end has sources of its own.
