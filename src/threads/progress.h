#pragma once

// Where long work reports how far it is. Called on the thread that started the
// work, often enough to keep a window painted; returning false asks the work to stop.
class Progress {
public:
    virtual ~Progress() = default;
    virtual bool Report(int done, int total) = 0;
};
