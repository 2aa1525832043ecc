#include "Shell.h"

namespace {
// Until the GUI installs the desktop's shell nothing is opened.
class NullShell final : public Shell
{
public:
    bool open(const QString&) override { return false; }
};

Shell*& current()
{
    static NullShell nullShell;
    static Shell* shell = &nullShell;
    return shell;
}
} // namespace

Shell::~Shell() = default;

Shell& Shell::instance()
{
    return *current();
}

void Shell::setInstance(Shell* shell)
{
    static NullShell fallback;
    current() = shell ? shell : &fallback;
}

void shellOpen(const QString& target)
{
    Shell::instance().open(target);
}
