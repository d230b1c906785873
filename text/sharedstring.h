#pragma once
// The strings of the text table. A loaded language's strings all point into
// the bytes of the file they were read from and share them, so loading copies
// nothing; a string that is assigned gets bytes of its own. The bytes stay
// alive while any string uses them. Reading is that of a std::string_view.

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vorlix {

class TSharedBuffer;

class TSharedString {
public:
  TSharedString() noexcept = default;
  explicit TSharedString(std::string_view s) { *this = s; }
  TSharedString(const TSharedString& other) noexcept;
  TSharedString(TSharedString&& other) noexcept;
  TSharedString& operator=(const TSharedString& other) noexcept;
  TSharedString& operator=(TSharedString&& other) noexcept;
  // A copy of s in bytes of its own.
  TSharedString& operator=(std::string_view s);
  ~TSharedString();

  const char* data() const noexcept { return data_; }
  // Always followed by a zero byte.
  const char* c_str() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  char operator[](std::size_t i) const noexcept { return data_[i]; }
  std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(data_, size_); }

  friend bool operator==(const TSharedString& a, const TSharedString& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TSharedString& a, std::string_view b) noexcept { return a.view() == b; }
  friend void swap(TSharedString& a, TSharedString& b) noexcept;
  friend std::ostream& operator<<(std::ostream& os, const TSharedString& s);

private:
  friend class TSharedBuffer;
  struct TBlock;

  static void Release(TBlock* block, std::size_t count) noexcept;

  TBlock* block_ = nullptr;  // null for the empty string
  const char* data_ = "";
  std::size_t size_ = 0;
};

// Bytes for strings to share: a file's contents, read once. A TShare hands
// out its strings.
class TSharedBuffer {
public:
  // Room for `size` bytes, not yet filled, with a zero byte after them.
  explicit TSharedBuffer(std::size_t size);
  TSharedBuffer(TSharedBuffer&& other) noexcept;
  TSharedBuffer& operator=(const TSharedBuffer&) = delete;
  ~TSharedBuffer();

  char* data() noexcept { return bytes_; }
  std::size_t size() const noexcept { return size_; }
  std::string_view view() const noexcept { return {bytes_, size_}; }
  // Keeps only the first `size` bytes (a file that shrank while read).
  void Shorten(std::size_t size) noexcept;

  // Hands out strings of one buffer. It counts them in local variables and
  // settles the counts when it goes away, which must be before its buffer
  // does, so that handing out thousands costs no more than storing their
  // places.
  class TShare {
  public:
    explicit TShare(TSharedBuffer& buffer) noexcept : buffer_(buffer), block_(buffer.block_) {}
    TShare(const TShare&) = delete;
    TShare& operator=(const TShare&) = delete;
    ~TShare() { Settle(buffer_, shared_, dropped_, droppedCount_); }

    // Makes `out` the `size` bytes at `at`, which lie in the buffer and are
    // followed by a zero byte in it.
    void operator()(TSharedString& out, const char* at, std::size_t size) noexcept {
      if (out.block_ != block_) {
        if (out.block_ == dropped_) {
          ++droppedCount_;
        } else if (out.block_) {
          TSharedString::Release(dropped_, droppedCount_);
          dropped_ = out.block_;
          droppedCount_ = 1;
        }
        out.block_ = block_;
        ++shared_;
      }
      out.data_ = at;
      out.size_ = size;
    }

  private:
    static void Settle(TSharedBuffer& buffer, std::size_t shared, TSharedString::TBlock* dropped,
                       std::size_t droppedCount) noexcept;

    TSharedBuffer& buffer_;
    TSharedString::TBlock* const block_;
    std::size_t shared_ = 0;                    // strings given out
    TSharedString::TBlock* dropped_ = nullptr;  // the block strings last let go of
    std::size_t droppedCount_ = 0;              //   and how many, not yet counted
  };

private:
  TSharedString::TBlock* block_;
  char* bytes_;
  std::size_t size_;
  std::size_t shared_ = 0;  // strings handed out by TShare
};

}  // namespace vorlix
