/*
 * Keeps string bytes in counted blocks that are freed when the last holder lets go. A string with
 * a block accounts for one reference to it; the empty string needs none. A buffer starts its block
 * with a large advance of references, from which TShare hands out strings without touching the
 * atomic count, and its destructor returns what was not handed out.
 */
#include "sharedstring.h"

#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace vorlix {

// The bytes follow the header in the same allocation.
struct TSharedString::TBlock {
  std::atomic<std::size_t> Refs;
  char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }

  static TBlock* Make(std::size_t size, std::size_t refs) {
    auto* block = static_cast<TBlock*>(::operator new(sizeof(TBlock) + size + 1));
    new (&block->Refs) std::atomic<std::size_t>(refs);
    block->Bytes()[size] = '\0';
    return block;
  }
};

void TSharedString::Release(TBlock* block, std::size_t count) noexcept {
  if (!block) return;
  // fetch_sub returns the count from before: with 3 references left, releasing 3 returns 3, so
  // none remain and the block goes. The acquire-release order makes other threads' earlier use of
  // the bytes finish before the delete.
  if (block->Refs.fetch_sub(count, std::memory_order_acq_rel) == count) {
    block->Refs.~atomic();
    ::operator delete(block);
  }
}

TSharedString::TSharedString(const TSharedString& other) noexcept
    : block_(other.block_), data_(other.data_), size_(other.size_) {
  // Relaxed is enough, since other holds a reference throughout and the count cannot reach zero
  // meanwhile.
  if (block_) block_->Refs.fetch_add(1, std::memory_order_relaxed);
}

TSharedString::TSharedString(TSharedString&& other) noexcept
    : block_(other.block_), data_(other.data_), size_(other.size_) {
  other.block_ = nullptr;
  other.data_ = "";
  other.size_ = 0;
}

TSharedString& TSharedString::operator=(const TSharedString& other) noexcept {
  // The new reference is taken before the old one is dropped with copy, so assigning a string to
  // itself is harmless.
  TSharedString copy(other);
  swap(*this, copy);
  return *this;
}

TSharedString& TSharedString::operator=(TSharedString&& other) noexcept {
  TSharedString taken(std::move(other));
  swap(*this, taken);
  return *this;
}

TSharedString& TSharedString::operator=(std::string_view s) {
  TSharedString fresh;
  if (!s.empty()) {
    fresh.block_ = TBlock::Make(s.size(), 1);
    std::memcpy(fresh.block_->Bytes(), s.data(), s.size());
    fresh.data_ = fresh.block_->Bytes();
    fresh.size_ = s.size();
  }
  swap(*this, fresh);  // s may lie in the bytes this string lets go of
  return *this;
}

TSharedString::~TSharedString() {
  if (block_) Release(block_, 1);
}

void swap(TSharedString& a, TSharedString& b) noexcept {
  std::swap(a.block_, b.block_);
  std::swap(a.data_, b.data_);
  std::swap(a.size_, b.size_);
}

std::ostream& operator<<(std::ostream& os, const TSharedString& s) { return os << s.view(); }

namespace {
// Counted up front and given back when the buffer settles, so that a string
// let go of before then can never bring the count to zero early.
constexpr std::size_t Advance = std::numeric_limits<std::size_t>::max() / 4;
}  // namespace

TSharedBuffer::TSharedBuffer(std::size_t size)
    : block_(TSharedString::TBlock::Make(size, 1 + Advance)), bytes_(block_->Bytes()), size_(size) {}

TSharedBuffer::TSharedBuffer(TSharedBuffer&& other) noexcept
    : block_(other.block_), bytes_(other.bytes_), size_(other.size_), shared_(other.shared_) {
  other.block_ = nullptr;
  other.shared_ = 0;
}

TSharedBuffer::~TSharedBuffer() {
  // After 3 strings were handed out this releases Advance - 2 of the 1 + Advance references,
  // leaving one for each string.
  if (block_) TSharedString::Release(block_, 1 + Advance - shared_);
}

void TSharedBuffer::Shorten(std::size_t size) noexcept {
  if (size >= size_) return;
  size_ = size;
  bytes_[size] = '\0';
}

void TSharedBuffer::TShare::Settle(TSharedBuffer& buffer, std::size_t shared, TSharedString::TBlock* dropped,
                                   std::size_t droppedCount) noexcept {
  buffer.shared_ += shared;
  TSharedString::Release(dropped, droppedCount);
}

}  // namespace vorlix
