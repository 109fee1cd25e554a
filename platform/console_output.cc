#include "platform/console_output.h"

#include <mutex>

namespace {

struct SharedOutput {
  std::mutex lock;
  bool prompt_open = false;
  // What other threads printed while the prompt is open, whole lines in
  // their order: they are kept rather than made to wait for a person.
  std::string kept;
};

SharedOutput& Output() {
  // Never destroyed: the library's thread may still print while the process
  // exits.
  static SharedOutput& output = *new SharedOutput;
  return output;
}

}  // namespace

void PrintText(const std::string& text) {
  SharedOutput& output = Output();
  std::lock_guard<std::mutex> hold(output.lock);
  if (output.prompt_open)
    output.kept += text;
  else
    WriteStandardOutput(text);
}

void PrintLine(const std::string& text) { PrintText(text + "\n"); }

PromptLine::PromptLine(const std::string& prompt) {
  SharedOutput& output = Output();
  std::lock_guard<std::mutex> hold(output.lock);
  output.prompt_open = true;
  WriteStandardOutput(prompt);
}

PromptLine::~PromptLine() {
  SharedOutput& output = Output();
  std::lock_guard<std::mutex> hold(output.lock);
  output.prompt_open = false;
  WriteStandardOutput("\n");
  if (!output.kept.empty())
    WriteStandardOutput(output.kept);
  std::string().swap(output.kept);
}
