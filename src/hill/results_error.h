// A result store or results file that cannot be used.
#pragma once

#include <stdexcept>

namespace skarmix {

// What() is the message for the user, without a line end.
class ResultsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace skarmix
