// Reading a table with an independent dBase reader (python3 with dbfread), when installed.
#pragma once

#include "TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tessaly::data::test {

// A python3 that has dbfread, or empty.
inline std::string PythonWithDbfread()
{
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string command = std::string(python) + " -c 'import dbfread' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            return python;
    }
    return {};
}

// Runs dbfread on the table and returns what it printed: the fields as "name:type:width,...",
// then one line per record, "field=value|field=value...", values repr()-ed.
inline std::string ReadWithDbfread(const std::string& path)
{
    const std::string python = PythonWithDbfread();
    if (python.empty())
        return {};
    const std::string script = "import dbfread,sys\n"
                               "t=dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                               "print(','.join('%s:%s:%d' % (f.name,f.type,f.length) for f in t.fields))\n"
                               "for r in t: print('|'.join('%s=%r' % (k,v) for k,v in r.items()))\n";
    WriteFile(path + ".py", script);
    std::string out;
    FILE* pipe = ::popen((python + " " + path + ".py " + path + " 2>&1").c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    std::remove((path + ".py").c_str());
    return out;
}

} // namespace tessaly::data::test
