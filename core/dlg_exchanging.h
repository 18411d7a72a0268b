// The guard that the property dialogs raise while they write or read their
// own fields, so that the change and focus notices this causes are not taken
// for the user's.
#pragma once

namespace tarn {

// Sets `flag` for its lifetime and puts back what it was.
class Exchanging {
 public:
  explicit Exchanging(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Exchanging() { flag_ = was_; }
  Exchanging(const Exchanging&) = delete;
  Exchanging& operator=(const Exchanging&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace tarn
