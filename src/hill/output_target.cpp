/*
 * Settles whether a named output may be written and how, then checks that outputs spare the inputs
 * and each other. FindOutputTarget records an identity for each name, which CheckOutputsApart
 * later compares, so two spellings of one file still clash. Refusals are thrown as ResultsError.
 */
#include "hill/output_target.h"

#include <sys/stat.h>

#include "hill/results_error.h"
#include "platform/files.h"

namespace skarmix {

namespace {

[[noreturn]] void Refuse(const std::string& refusal, const std::string& reason) {
  throw ResultsError(refusal + ": " + reason + ".");
}

}  // namespace

OutputTarget FindOutputTarget(const std::string& name, const std::string& refusal) {
  const WriteTarget target = FindWriteTarget(name);
  OutputTarget output{refusal, target.Path, false, IdentifyFile(target.Path)};
  switch (target.What) {
    case WriteTarget::Kind::New:
    case WriteTarget::Kind::Regular: break;
    case WriteTarget::Kind::DanglingLink: Refuse(refusal, "a link to a missing file");
    case WriteTarget::Kind::NotRegular: {
      struct stat st {};
      if (stat(target.Path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) Refuse(refusal, "a folder");
      if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
        Refuse(refusal, "not a file, pipe or character device");
      // Makes RunRecorder write the log directly instead of through a ReplacementFile.
      output.stream = true;
      break;
    }
  }
  return output;
}

void CheckOutputsApart(const std::string& store, const std::vector<HillWarrior>& warriors,
                       const std::vector<std::pair<const OutputTarget*, std::string>>& outputs) {
  // An empty name means no store, so the comparisons below test for it first.
  const FileIdentity storeFile = IdentifyFile(store);
  for (const HillWarrior& warrior : warriors)
    if (!store.empty() && SameFile(storeFile, IdentifyFile(warrior.File)))
      throw ResultsError("Result store " + store + " is the warrior " + warrior.File + ".");
  for (size_t i = 0; i < outputs.size(); ++i) {
    const OutputTarget& output = *outputs[i].first;
    // A device such as /dev/null holds no contents to destroy, so outputs may share it.
    if (output.identity.characterDevice) continue;
    auto refuse = [&](const std::string& what) { Refuse(output.refusal, "it is " + what); };
    if (!store.empty() && SameFile(output.identity, storeFile)) refuse("the result store");
    for (const HillWarrior& warrior : warriors)
      if (SameFile(output.identity, IdentifyFile(warrior.File)))
        refuse("the warrior " + warrior.File);
    // Looking only at earlier outputs checks each pair once: a log at 1 matching results at 0 is
    // refused as "it is the results file".
    for (size_t j = 0; j < i; ++j)
      if (SameFile(output.identity, outputs[j].first->identity)) refuse(outputs[j].second);
  }
}

}  // namespace skarmix
