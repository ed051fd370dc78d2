#include "app/converter.h"

#include "platform/core/file.h"
#include "platform/core/process.h"
#include "platform/gui/gui_start.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace quibo {

namespace {

// The converter waits this many seconds for the office process it starts: its default
// of 6 is too short on a loaded machine.
constexpr const char* kOfficeWaitSeconds = "60";
constexpr int kMaxMessageLines = 10;
constexpr std::size_t kMaxMessageBytes = 1000;
constexpr int64 kMaxResultBytes = int64(256) << 20;
// The converter's error output kept for its message (the first bytes).
constexpr int64 kMaxErrorOutput = 64 * 1024;
constexpr mode_t kPrivateFile = 0600;

// A folder for one run, removed when the run is over whatever happened.
class RunFolder {
 public:
  RunFolder() {
    String pattern = AppendFileName(GetPrivateTempFolder(), "convert-XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (g_mkdtemp_full(buffer.data(), 0700)) {
      path_ = buffer.data();
      if (!RealizeDirectory(Out()))
        path_.clear();
    }
  }
  ~RunFolder() {
    if (!path_.empty())
      DeleteFolderDeep(path_);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  bool IsOk() const { return !path_.empty(); }
  const String& Path() const { return path_; }
  String Out() const { return AppendFileName(path_, "out"); }

 private:
  String path_;
};

// The one regular file the converter left in the folder; nothing when there is none or more.
std::optional<String> OnlyFileIn(const String& folder) {
  GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
  if (!dir)
    return std::nullopt;
  std::optional<String> found;
  int count = 0;
  while (const char* name = g_dir_read_name(dir)) {
    ++count;
    found = AppendFileName(folder, name);
  }
  g_dir_close(dir);
  if (count != 1 || !FileExists(*found))
    return std::nullopt;
  return found;
}

Conversion Run(const RunFolder& folder, const String& source, const String& format, const String& output_name,
               const std::function<bool()>& cancel) {
  Conversion c;
  String output = AppendFileName(folder.Out(), output_name);
  // A pipe of this run's own instead of the shared TCP port: no listener another user left
  // there sees the document, and runs do not meet.
  String pipe = "quibo-" + GetFileName(folder.Path());
  // It runs while the event loop goes on, so windows repaint and Cancel works; its group
  // goes with it, so an office process it started cannot outlive the run.
  ProcessOptions options;
  options.timeout_ms = converter_timeout_ms;
  options.max_output = kMaxErrorOutput;
  options.own_group = true;
  options.cancel = cancel;
  options.wait = WaitForEvents;
  ProcessResult run = RunProcess(
      {kConverterProgram, "--pipe", pipe, "-T", kOfficeWaitSeconds, "-f", format, "-o", output, source},
      options);
  if (!run.started) {
    c.message = "unoconv is not installed";
    return c;
  }
  if (run.timed_out) {
    c.message = "The conversion took too long and was stopped.";
    return c;
  }
  if (run.cancelled)
    return c;
  const int exit_code = run.OwnExitCode();
  std::optional<String> result = exit_code == 0 ? OnlyFileIn(folder.Out()) : std::nullopt;
  std::optional<String> bytes = result ? LoadFile(*result, kMaxResultBytes) : std::nullopt;
  if (!bytes) {
    c.message = ConverterMessageOf(run.errors);
    if (c.message.empty())
      c.message = exit_code == 0 ? "The converter wrote no result."
                                 : "The converter ended with exit code " + std::to_string(exit_code) + ".";
    return c;
  }
  c.ok = true;
  c.result = std::move(*bytes);
  return c;
}

} // namespace

const ExportFormat* FindExportFormat(const String& format) {
  for (const ExportFormat& f : kExportFormats)
    if (format == f.format)
      return &f;
  return nullptr;
}

String ConverterMessageOf(const String& error_output) {
  std::vector<String> lines;
  std::size_t end = error_output.size();
  while (end > 0 && int(lines.size()) < kMaxMessageLines) {
    std::size_t start = error_output.rfind('\n', end - 1);
    start = start == String::npos ? 0 : start + 1;
    String line = error_output.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
      line.pop_back();
    if (!line.empty())
      lines.push_back(line);
    end = start == 0 ? 0 : start - 1;
  }
  std::reverse(lines.begin(), lines.end());
  String message;
  for (const String& line : lines)
    message += (message.empty() ? "" : "\n") + line;
  // The end of the output says most; a cut keeps that.
  if (message.size() > kMaxMessageBytes)
    message = message.substr(message.size() - kMaxMessageBytes);
  return message;
}

Conversion ConvertFile(const String& source, const String& format, const String& output_name,
                       const std::function<bool()>& cancel) {
  RunFolder folder;
  if (!folder.IsOk())
    return Conversion{false, {}, "The temporary folder could not be made."};
  return Run(folder, GetFullPath(source), format, output_name, cancel);
}

Conversion ConvertBytes(const String& bytes, const String& input_name, const String& format,
                        const String& output_name, const std::function<bool()>& cancel) {
  RunFolder folder;
  String input = AppendFileName(folder.Path(), input_name);
  if (!folder.IsOk() || !SaveFile(input, bytes) || chmod(input.c_str(), kPrivateFile) != 0)
    return Conversion{false, {}, "The temporary file could not be written."};
  return Run(folder, input, format, output_name, cancel);
}

} // namespace quibo
