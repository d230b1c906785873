#include "tests/support/failingfiles.h"

namespace vorlix::test {

namespace {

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

private:
  std::unique_ptr<TFile> inner_;
  TFailingFiles& owner_;
  std::string path_;
};

}  // namespace

std::unique_ptr<TFile> TFailingFiles::OpenExisting(const std::string& path) {
  Step("open", path);
  return std::make_unique<TFailingFile>(inner_.OpenExisting(path), *this, path);
}

std::unique_ptr<TFile> TFailingFiles::CreateNew(const std::string& path, const std::string& modeFrom) {
  Step("create", path);
  return std::make_unique<TFailingFile>(inner_.CreateNew(path, modeFrom), *this, path);
}

}  // namespace vorlix::test
