# Runs the configure step's wall against Qt's file classes, <fstream> and <filesystem> over one source
# (cmake -P): fails as the configure step would for a file of any layer or of the command-line tool.
include(${WALLS})
tolvane_refuse_includes("reaches files past the FileSystem it is handed" "${tolvane_file_classes}" ${SOURCE})
