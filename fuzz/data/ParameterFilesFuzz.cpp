// The two parameter files of the program folder, "TLYIMPORT.PAR" (the CSV import settings) and
// "TESSALY.PAR" (the program's record), read from any bytes: byte 0 picks the file, the rest is
// its content. Whatever is read is used as the program uses it and written back; reading the
// written file again gives the same settings.
#include "app/ParameterFile.h"
#include "data/csv/ImportSettings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace tessaly;

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-par-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    return folder;
}

void Write(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void ImportSettingsFile(const std::uint8_t* data, std::size_t size)
{
    Write(Folder() + "TLYIMPORT.PAR", data, size);
    const data::ImportSettings settings = data::ReadImportSettings(Folder());
    (void)settings.separator();
    (void)settings.headerLineCount();
    for (int n = 1; n <= 15; ++n)
        (void)settings.columnOfField(n);
    if (!data::WriteImportSettings(Folder(), settings))
        std::abort();
    const data::ImportSettings again = data::ReadImportSettings(Folder());
    if (data::EncodeImportSettings(again) != data::EncodeImportSettings(settings))
        std::abort();
}

void ProgramParameters(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Folder() + "TESSALY.PAR";
    Write(path, data, size);
    app::ParameterRecord record;
    app::ReadParameterFile(path, record);
    (void)record.language();
    const std::string printer = record.printerName();
    for (int n = 1; n <= app::ParameterRecord::ColumnCount; ++n)
        (void)record.columnWidth(n);
    for (int n = 1; n <= app::ParameterRecord::ShownCount; ++n)
        (void)record.columnShown(n);
    if (!app::WriteParameterFile(path, record))
        std::abort();
    app::ParameterRecord again;
    if (!app::ReadParameterFile(path, again) || again.bytes() != record.bytes() || again.printerName() != printer)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        ProgramParameters(data + 1, size - 1);
    else
        ImportSettingsFile(data + 1, size - 1);
    return 0;
}
