#pragma once

#include <gtest/gtest.h>

#include <string>

#include "picture.h"

namespace testsupport {

// Saves the picture in the folder for the test's pictures, named after the
// running test and `name`; returns a sentence that says where.
std::string keepPicture(const Picture& picture, const std::string& name);

// Passes when both pictures are the same; otherwise names the first pixel
// that differs with both colours and how many differ, and keeps both pictures
// as files. For EXPECT_PRED_FORMAT2.
testing::AssertionResult samePicture(const char* expectedText, const char* actualText,
                                     const Picture& expected, const Picture& actual);

} // namespace testsupport
