// PictureBytes.h - the bytes of a drawing object's picture file, shared by
// the copies of the object (undo copies, duplicates) and copied only when
// one of them is changed: a picture may be megabytes, its copies many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kyv {

class PictureBytes {
 public:
  using Bytes = std::vector<std::uint8_t>;

  PictureBytes() = default;
  PictureBytes(Bytes bytes) { *this = std::move(bytes); }  // NOLINT: implicit
  PictureBytes& operator=(Bytes bytes) {
    bytes_ =
        bytes.empty() ? nullptr : std::make_shared<Bytes>(std::move(bytes));
    return *this;
  }

  bool empty() const { return size() == 0; }
  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  const std::uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
  Bytes::const_iterator begin() const { return View().begin(); }
  Bytes::const_iterator end() const { return View().end(); }
  std::uint8_t operator[](std::size_t i) const { return View()[i]; }
  operator std::span<const std::uint8_t>() const {  // NOLINT: implicit
    return {data(), size()};
  }

  // Changes give this object bytes of its own first.
  std::uint8_t& operator[](std::size_t i) { return Own()[i]; }
  Bytes::iterator begin() { return Own().begin(); }
  Bytes::iterator end() { return Own().end(); }
  template <class It>
  void assign(It first, It last) {
    *this = Bytes(first, last);
  }
  void assign(std::size_t n, std::uint8_t value) { *this = Bytes(n, value); }
  void clear() { bytes_ = nullptr; }

  // Whether `other` holds the same bytes object (no copy was made).
  bool SharesWith(const PictureBytes& other) const {
    return bytes_ != nullptr && bytes_ == other.bytes_;
  }

  friend bool operator==(const PictureBytes& a, const PictureBytes& b) {
    return a.View() == b.View();
  }
  friend bool operator==(const PictureBytes& a, const Bytes& b) {
    return a.View() == b;
  }

 private:
  const Bytes& View() const {
    static const Bytes kNone;
    return bytes_ ? *bytes_ : kNone;
  }
  Bytes& Own() {
    if (!bytes_) {
      bytes_ = std::make_shared<Bytes>();
    } else if (bytes_.use_count() > 1) {
      bytes_ = std::make_shared<Bytes>(*bytes_);
    }
    return *bytes_;
  }

  // Never changed while another object shares it.
  std::shared_ptr<Bytes> bytes_;
};

}  // namespace kyv
