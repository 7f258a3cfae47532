#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Captures the process's standard output for the life of the object. The
// capture ends when text() is called or, at the latest, when the object goes,
// so that an ASSERT that leaves the scope early still lets GoogleTest's own
// failure message through.
class CapturedStdout {
  public:
    CapturedStdout() {
        testing::internal::CaptureStdout();
    }
    ~CapturedStdout() {
        if (capturing_) {
            testing::internal::GetCapturedStdout();
        }
    }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    // Ends the capture and returns what was written.
    std::string text() {
        if (capturing_) {
            capturing_ = false;
            text_ = testing::internal::GetCapturedStdout();
        }
        return text_;
    }

  private:
    bool capturing_ = true;
    std::string text_;
};

} // namespace testsupport
