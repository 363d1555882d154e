# The build refuses an include that crosses a layer's wall: each rule names the files it reads, the includes it
# refuses (a regular expression over the include line) and what such an include does wrong. The configure step
# and the tests of the walls (tests/walls/) use the same rules.
function(tolvane_refuse_includes what pattern)
  foreach(source ${ARGN})
    file(STRINGS ${source} refused REGEX "^[ \t]*#[ \t]*include[ \t]*${pattern}")
    if(refused)
      message(FATAL_ERROR "${source} ${what}: ${refused}")
    endif()
  endforeach()
endfunction()

# The operating system's headers, which only src/platform/posix includes.
set(tolvane_system_headers "<(unistd\\.h|fcntl\\.h|sys/|signal\\.h|dirent\\.h|pwd\\.h|grp\\.h)")
# Qt's file classes and the standard library's streams and paths, which reach files past the FileSystem.
set(tolvane_file_classes
    "<(Q(File|SaveFile|Dir|FileInfo|TemporaryFile|DirIterator|StandardPaths|LockFile)|fstream|filesystem)")
