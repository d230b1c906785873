/*
 * Wraps each opened file so that its reads, writes, syncs and closes are counted by the same
 * TFailingFiles that counts renames and removes, which gives one numbering over the whole save.
 * SaveKilledBetweenTheRenames relies on that numbering: a first save finds the number of the
 * wanted rename, a second one fails there.
 */
#include "tests/support/failingfiles.h"

#include "tests/support/loading.h"
#include "text/reader.h"
#include "text/writer.h"

namespace vorlix::test {

namespace {

// Step runs before the inner call, so the operation that fails never reaches the real file. The
// wrapper keeps a reference to its layer, which must outlive it.
class TFailingFile final : public TFile {
public:
  TFailingFile(std::unique_ptr<TFile> inner, TFailingFiles& owner, std::string path)
      : inner_(std::move(inner)), owner_(owner), path_(std::move(path)) {}
  std::int64_t Size() override { return inner_->Size(); }
  std::size_t Read(void* buf, std::size_t n) override {
    owner_.Step("read", path_);
    return inner_->Read(buf, n);
  }
  void Write(const void* buf, std::size_t n) override {
    owner_.Step("write", path_);
    inner_->Write(buf, n);
  }
  void Sync() override {
    owner_.Step("sync", path_);
    inner_->Sync();
  }
  void Close() override {
    owner_.Step("close", path_);
    inner_->Close();
  }
  TFileIdentity Identity() override { return inner_->Identity(); }

private:
  std::unique_ptr<TFile> inner_;
  TFailingFiles& owner_;
  std::string path_;
};

}  // namespace

bool SaveKilledBetweenTheRenames(const std::string& installDir, const std::string& code,
                                 const std::vector<std::string>& texts) {
  // Saving the language as it is takes the same steps and changes no byte.
  TFailingFiles counter(SystemFiles(), 0);
  {
    // The load goes through the system's files and not through `counter`, so the numbers in the
    // log belong to the save alone.
    TTextTable table;
    LoadLanguage(table, installDir, code, nullptr);
    SaveLanguage(table, installDir, code, counter);
  }
  // Looks for the second rename from a .tmp name to a path ending in `code`. Log counts from 0 and
  // operations from 1, hence k + 1: an entry at Log[11] is operation 12.
  int secondRename = 0, renames = 0;
  for (int k = 0; k < counter.Operations() && secondRename == 0; ++k)
    if (counter.Log[k].rfind("rename ", 0) == 0 && counter.Log[k].find(".tmp ") != std::string::npos &&
        counter.Log[k].ends_with(code) && ++renames == 2)
      secondRename = k + 1;
  if (secondRename == 0) return false;
  TTextTable table;
  LoadLanguage(table, installDir, code, nullptr);
  // Surplus texts are dropped, and entries beyond the given texts keep what was loaded.
  for (std::size_t i = 0; i < texts.size() && static_cast<int>(i) < table.TextCount; ++i) table.Texts[i].Text = texts[i];
  TFailingFiles killed(SystemFiles(), secondRename);
  killed.StopAtFailure();
  try {
    SaveLanguage(table, installDir, code, killed);
  } catch (const EFileError&) {
    return true;
  }
  return false;
}

std::unique_ptr<TFile> TFailingFiles::OpenExisting(const std::string& path) {
  Step("open", path);
  return std::make_unique<TFailingFile>(inner_.OpenExisting(path), *this, path);
}

std::unique_ptr<TFile> TFailingFiles::CreateNew(const std::string& path, const TFileIdentity* like) {
  Step("create", path);
  return std::make_unique<TFailingFile>(inner_.CreateNew(path, like), *this, path);
}

}  // namespace vorlix::test
