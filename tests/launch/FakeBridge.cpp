// A stand-in for the 32-bit engine bridge that runs here: it speaks the bridge's line protocol
// over a pretend engine whose Paradox INIT list holds the nodes given, writes every request line
// it reads to a log, and misbehaves at one chosen request.
//
//   FakeBridge <log file> [fault:<verb>=<fault>] [<node name>=<value>...]
//
// Faults: "garble" answers a line that is not an answer, "short" answers a success without the
// fields the call hands back, "partial" sends half an answer and then nothing, "silent" never
// answers, "die" ends without answering, "dieafter" answers and then ends, "refuse" answers ERR,
// and four hex digits answer that engine code. Only the first request of the verb misbehaves.
// The log ends with "<end of input>" when the launcher closed the bridge's input.

#include "launch/BridgeWire.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void answer(const std::string& line)
{
    std::cout << line << std::flush;
}

[[noreturn]] void hang()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // Binary: the log holds the lines as they came, without "\r" added on Windows.
    std::ofstream log(argv[1], std::ios::app | std::ios::binary);
    std::string faultVerb;
    std::string fault;
    std::vector<std::pair<std::string, std::string>> nodes;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        const bool isFault = arg.rfind("fault:", 0) == 0;
        if (isFault)
            arg.erase(0, 6);
        const auto equals = arg.find('=');
        if (equals == std::string::npos)
            return 2;
        if (isFault) {
            faultVerb = arg.substr(0, equals);
            fault = arg.substr(equals + 1);
        } else {
            nodes.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
        }
    }

#ifdef _WIN32
    // Lines end in "\n" alone, as the real bridge writes them; text mode would add "\r".
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::string handle = "1f2e3d";
    std::size_t position = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        log << line << '\n' << std::flush;
        const auto fields = BridgeWire::split(line);
        if (!fields || fields->empty()) {
            answer("ERR bad%20request\n");
            continue;
        }
        const std::string& verb = fields->front();
        std::string reply = "0000";
        if (verb == BridgeWire::DbiOpenCfgInfoList) {
            reply += " " + handle;
        } else if (verb == BridgeWire::DbiSetToBegin) {
            position = 0;
        } else if (verb == BridgeWire::DbiGetNextRecord) {
            if (position < nodes.size()) {
                reply += " " + BridgeWire::escape(nodes[position].first) + " " +
                         BridgeWire::escape(nodes[position].second);
                ++position;
            } else {
                reply = "2202";
            }
        }
        reply += "\n";

        if (!faultVerb.empty() && verb == faultVerb) {
            faultVerb.clear();
            if (fault == "garble")
                reply = "what?\n";
            else if (fault == "short")
                reply = "0000\n";
            else if (fault == "partial") {
                answer("00");
                hang();
            } else if (fault == "silent")
                hang();
            else if (fault == "die")
                return 3;
            else if (fault == "dieafter") {
                answer(reply);
                return 3;
            } else if (fault == "refuse")
                reply = "ERR the%20test%20says%20no\n";
            else
                reply = fault + "\n";
        }
        answer(reply);
    }
    if (std::cin.eof())
        log << "<end of input>\n";
    return 0;
}
