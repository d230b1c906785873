#pragma once
// The hourglass over the whole application for the length of a command; the
// normal cursor comes back when the command ends, also by an error.

namespace vorlix {

class TBusyCursor {
public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace vorlix
