// Runs every input kept in a fuzz corpus through one fuzz target, without libFuzzer, so that
// the normal and the sanitizer test runs keep past findings fixed.
//
//   vellora-fuzz-replay draft|content|markup|index FOLDER...

#include "fuzztargets.h"

#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vellora-fuzz-replay draft|content|markup|index FOLDER...\n");
        return 2;
    }
    void (*target)(const uint8_t *, size_t) = nullptr;
    if (std::strcmp(argv[1], "draft") == 0)
        target = fuzz_draft_file;
    else if (std::strcmp(argv[1], "content") == 0)
        target = fuzz_content;
    else if (std::strcmp(argv[1], "markup") == 0)
        target = fuzz_markup;
    else if (std::strcmp(argv[1], "index") == 0)
        target = fuzz_index_file;
    else
        return 2;

    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        QDirIterator files(QFile::decodeName(argv[i]), QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            const QByteArray input = file.readAll();
            target(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
            ++inputs;
        }
    }
    std::printf("%d inputs replayed through %s without a finding\n", inputs, argv[1]);
    return inputs > 0 ? 0 : 1;
}
