#pragma once
// The process's own files, through the POSIX layer, for the tests: each test program holds one and hands it to
// what it calls, as the editor's main and the command-line tool do.
#include <memory>

#include "platform/posix/posix_files.h"
#include "shell/editor.h"

namespace tolvane {

inline FileSystem& testFiles() {
  static PosixFiles files;
  return files;
}

// An editor made by a test reads and writes through the test's files.
inline Editor& withTestFiles(Editor& editor) {
  editor.files = &testFiles();
  return editor;
}
inline std::unique_ptr<Editor> withTestFiles(std::unique_ptr<Editor> editor) {
  editor->files = &testFiles();
  return editor;
}

}  // namespace tolvane
