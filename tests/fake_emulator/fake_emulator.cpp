// A stand-in for the user's emulator in the play-test's tests: it records what it was started with and what
// the file it was given holds, then stays running for a while and ends with the status asked for.
//
//   FAKE_EMULATOR_RECORD  where the record goes (written whole under a temporary name, then renamed)
//   FAKE_EMULATOR_SLEEP   milliseconds to run before it ends (default 0)
//   FAKE_EMULATOR_EXIT    its exit status (default 0)
//
// The record: the working folder, then each argument (argv[1] on), each as its length in decimal, a line break
// and its bytes; then, for the first argument that names a readable file, that file's bytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void field(std::string& out, const std::string& bytes) { out += std::to_string(bytes.size()) + "\n" + bytes; }

bool readFile(const char* path, std::string& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char buffer[65536];
  size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, read);
  std::fclose(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* recordPath = std::getenv("FAKE_EMULATOR_RECORD");
  const char* sleep = std::getenv("FAKE_EMULATOR_SLEEP");
  const char* status = std::getenv("FAKE_EMULATOR_EXIT");
  if (recordPath) {
    std::string record;
    char folder[4096] = "";
    field(record, getcwd(folder, sizeof folder) ? folder : "");
    field(record, std::to_string(argc - 1));
    for (int i = 1; i < argc; ++i) field(record, argv[i]);
    for (int i = 1; i < argc; ++i) {
      std::string bytes;
      if (readFile(argv[i], bytes)) {
        field(record, bytes);
        break;
      }
    }
    std::string temporary = std::string(recordPath) + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out || std::fwrite(record.data(), 1, record.size(), out) != record.size() || std::fclose(out) != 0) return 99;
    std::rename(temporary.c_str(), recordPath);
  }
  if (sleep) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));
  return status ? std::atoi(status) : 0;
}
