// The engine's configuration file sits beside the program and may have been edited by hand.
// Whatever it holds is either refused with a message or read into a tree that the engine
// writes back and reads again as the same tree.

#include "FuzzCheck.h"

#include "core/Errors.h"
#include "launch/EngineConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    EngineConfig config;
    try {
        config = EngineConfig::parse(bytes);
    } catch (const Error& error) {
        // A refusal names the line, so the user can find it.
        FUZZ_CHECK(error.message().startsWith(QLatin1String("Line ")));
        return 0;
    }

    const QByteArray written = config.toText();
    EngineConfig reread;
    try {
        reread = EngineConfig::parse(written);
    } catch (const Error&) {
        FUZZ_CHECK(!"what the engine writes, it reads again");
    }
    FUZZ_CHECK(reread == config);
    FUZZ_CHECK(reread.toText() == written);

    // Every node and value read can be looked up by its own spelling and set again unchanged.
    for (const QString& path : config.paths()) {
        FUZZ_CHECK(config.contains(path) && config.containsTree(path));
        for (const ConfigValue& v : config.values(path)) {
            FUZZ_CHECK(config.value(path, v.name) == v.value);
            EngineConfig copy = config;
            copy.setValue(path, v.name, v.value);
            FUZZ_CHECK(copy == config);
        }
    }
    return 0;
}
