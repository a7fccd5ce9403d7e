# Sourced by the Windows build and test scripts with their arguments: sets `jobs` to N of a -jN
# argument, else to JOBS, else to the number of cores; any other argument ends the script with
# its usage line.
jobs=${JOBS:-$(nproc)}
for arg in "$@"; do
  case $arg in
    -j*) jobs=${arg#-j} ;;
    *) echo "usage: $0 [-jN]" >&2; exit 2 ;;
  esac
done
