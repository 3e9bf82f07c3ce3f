#pragma once
#include <string>

namespace cb {

/// The desktop clipboard. Without a video subsystem (headless runs) the text is only kept.
class Clipboard {
public:
    /// Keeps `text` and puts it on the system clipboard when SDL video is up; true when the
    /// system clipboard took it.
    bool setText(const std::string& text);
    /// The last text given, whether or not the system took it.
    const std::string& lastText() const { return last_; }

private:
    std::string last_;
};

}  // namespace cb
