#include "iconres.h"
#include "icontables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

// Qt's registration entry points, declared the way compiled bundles declare them; the tests use
// them to hand Qt the format-1 tree that the running Qt would never get.
QT_BEGIN_NAMESPACE
bool qRegisterResourceData(int, const unsigned char *, const unsigned char *, const unsigned char *);
bool qUnregisterResourceData(int, const unsigned char *, const unsigned char *, const unsigned char *);
QT_END_NAMESPACE

namespace {

const QString iconPath = QStringLiteral(":/ico/1.ico");
constexpr int iconSize = 67646;

QByteArray table(const unsigned char *bytes, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), int(size));
}

QByteArray iconOnDisk()
{
    QFile file(QStringLiteral(ICONRES_ICON_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool iconResolves()
{
    return QFileInfo::exists(iconPath);
}

bool registerFormat1Tree()
{
    return qRegisterResourceData(1, iconres::qt_resource_struct_v1, iconres::qt_resource_name,
                                 iconres::qt_resource_data);
}

void unregisterFormat1Tree()
{
    qUnregisterResourceData(1, iconres::qt_resource_struct_v1, iconres::qt_resource_name,
                            iconres::qt_resource_data);
}

} // namespace

class IconResourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void namesAndTrees();
    void dataTable();
    void iconFileLayout_data();
    void iconFileLayout();
    void iconReadsAsImage();
    void programIconHasEverySize();
    void directories();
    void versionChoice_data();
    void versionChoice();
    void modificationTimes();
    void cleanupAndRegisterAgain();
    void loadsOncePerProcess();
};

void IconResourceTest::initTestCase()
{
    // Registered as the program loaded, before anything here called into the bundle.
    QVERIFY(iconResolves());
}

// A failed check may leave the bundle unregistered or the format-1 tree registered; later tests
// start from the loaded state again.
void IconResourceTest::cleanup()
{
    unregisterFormat1Tree();
    if (!iconResolves())
        iconres::qInitResources();
}

void IconResourceTest::namesAndTrees()
{
    const QByteArray names = QByteArray::fromHex("0003" "00006f9f" "0069 0063 006f"
                                                 "0005" "00344f9f" "0031 002e 0069 0063 006f");
    QCOMPARE(table(iconres::qt_resource_name, iconres::qt_resource_name_size), names);

    const QByteArray root = QByteArray::fromHex("00000000" "0002" "00000001" "00000001");
    const QByteArray dir = QByteArray::fromHex("00000000" "0002" "00000001" "00000002");
    const QByteArray file = QByteArray::fromHex("0000000c" "0001" "0000" "0001" "00000000");
    QCOMPARE(table(iconres::qt_resource_struct_v1, iconres::qt_resource_struct_v1_size), root + dir + file);

    const QByteArray v2 = table(iconres::qt_resource_struct_v2, iconres::qt_resource_struct_v2_size);
    QCOMPARE(v2.size(), 66);
    const QByteArray noTime(8, '\0');
    QCOMPARE(v2.left(22), root + noTime);
    QCOMPARE(v2.mid(22, 22), dir + noTime);
    QCOMPARE(v2.mid(44, 14), file);
    const QDateTime iconModified = QFileInfo(QStringLiteral(ICONRES_ICON_FILE)).lastModified();
    QCOMPARE(qFromBigEndian<qint64>(v2.constData() + 58), iconModified.toMSecsSinceEpoch());
}

void IconResourceTest::dataTable()
{
    const QByteArray data = table(iconres::qt_resource_data, iconres::qt_resource_data_size);
    QVERIFY(data.size() > 10);
    QCOMPARE(qFromBigEndian<quint32>(data.constData()), quint32(data.size() - 4));
    QCOMPARE(qFromBigEndian<quint32>(data.constData() + 4), quint32(iconSize));
    // zlib's header at its default level, not another compressor or level.
    QCOMPARE(quint8(data.at(8)), quint8(0x78));
    QCOMPARE(quint8(data.at(9)), quint8(0x9c));

    const QByteArray icon = iconOnDisk();
    QCOMPARE(icon.size(), iconSize);
    QCOMPARE(qUncompress(data.mid(4)), icon);
}

void IconResourceTest::iconFileLayout_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint32>("value");

    // ICO header and its one directory entry.
    QTest::newRow("reserved") << 0 << 2 << 0u;
    QTest::newRow("type icon") << 2 << 2 << 1u;
    QTest::newRow("one image") << 4 << 2 << 1u;
    QTest::newRow("entry width") << 6 << 1 << 128u;
    QTest::newRow("entry height") << 7 << 1 << 128u;
    QTest::newRow("no palette") << 8 << 1 << 0u;
    QTest::newRow("entry reserved") << 9 << 1 << 0u;
    QTest::newRow("planes") << 10 << 2 << 1u;
    QTest::newRow("bits per pixel") << 12 << 2 << 32u;
    QTest::newRow("image size") << 14 << 4 << 67624u;
    QTest::newRow("image offset") << 18 << 4 << 22u;
    // The image's bitmap information header; its height counts the colour image and the mask.
    QTest::newRow("header size") << 22 << 4 << 40u;
    QTest::newRow("bitmap width") << 26 << 4 << 128u;
    QTest::newRow("bitmap height") << 30 << 4 << 256u;
    QTest::newRow("bitmap planes") << 34 << 2 << 1u;
    QTest::newRow("bitmap bits") << 36 << 2 << 32u;
    QTest::newRow("no compression") << 38 << 4 << 0u;
}

void IconResourceTest::iconFileLayout()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(quint32, value);

    QFile file(iconPath);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray icon = file.readAll();
    QCOMPARE(icon.size(), iconSize);

    const char *field = icon.constData() + offset;
    const quint32 actual = width == 1 ? quint8(*field)
                         : width == 2 ? qFromLittleEndian<quint16>(field)
                                      : qFromLittleEndian<quint32>(field);
    QCOMPARE(actual, value);
}

void IconResourceTest::iconReadsAsImage()
{
    // Needs Qt's ICO image plug-in at run time, as the program does.
    const QImage image(iconPath);
    QVERIFY2(!image.isNull(), "no image reader for ICO files; is the qico plug-in installed?");
    QCOMPARE(image.size(), QSize(128, 128));
    QVERIFY(image.hasAlphaChannel());

    // Partly transparent: clear around the bubble, solid inside it.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(127, 127)), 0);
    QCOMPARE(qAlpha(image.pixel(64, 20)), 255);
}

// The icon the Windows executables carry: each size Explorer draws, every one the same picture
// as the window's, not one image that Windows scales.
void IconResourceTest::programIconHasEverySize()
{
    QImageReader reader(QStringLiteral(PROGRAM_ICON_FILE));
    QCOMPARE(reader.imageCount(), 5);
    const QImage window = QImage(iconPath).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(window.size(), QSize(128, 128));

    QList<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        sizes << image.width();

        // Coverage differs from the window's picture scaled down only at the smoothed edges.
        const QImage scaled = window.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 difference = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                difference += qAbs(qAlpha(image.pixel(x, y)) - qAlpha(scaled.pixel(x, y)));
        }
        const qint64 mean = difference / (image.width() * image.height());
        QVERIFY2(mean < 8, qPrintable(QStringLiteral("%1 px: mean alpha difference %2").arg(image.width()).arg(mean)));
    }
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 256}));
}

void IconResourceTest::directories()
{
    QCOMPARE(QDir(QStringLiteral(":/ico")).entryList(), QStringList{QStringLiteral("1.ico")});

    // Qt's own libraries register bundles of their own (QtGui does), so ":/" is checked for what
    // this bundle adds to it.
    const QStringList withBundle = QDir(QStringLiteral(":/")).entryList();
    iconres::qCleanupResources();
    QStringList added = withBundle;
    for (const QString &entry : QDir(QStringLiteral(":/")).entryList())
        added.removeOne(entry);
    iconres::qInitResources();
    QCOMPARE(added, QStringList{QStringLiteral("ico")});
}

void IconResourceTest::versionChoice_data()
{
    QTest::addColumn<QByteArray>("qtVersion");
    QTest::addColumn<int>("rccVersion");

    QTest::newRow("4.8.7") << QByteArray("4.8.7") << 1;
    QTest::newRow("5.7.1") << QByteArray("5.7.1") << 1;
    QTest::newRow("5.8, a beginning of 5.8.0") << QByteArray("5.8") << 1;
    QTest::newRow("5.8.0") << QByteArray("5.8.0") << 2;
    QTest::newRow("5.8.0.1") << QByteArray("5.8.0.1") << 2;
    QTest::newRow("5.9") << QByteArray("5.9") << 2;
    QTest::newRow("5.15.2, compared as numbers") << QByteArray("5.15.2") << 2;
    QTest::newRow("6.0") << QByteArray("6.0") << 2;
    QTest::newRow("empty") << QByteArray("") << 1;
    QTest::newRow("letters count as 0") << QByteArray("5.x.9") << 1;
    QTest::newRow("suffix makes the piece 0") << QByteArray("5.9rc1") << 1;
    QTest::newRow("empty piece counts as 0") << QByteArray("5..9") << 1;
    QTest::newRow("bad piece after a deciding one") << QByteArray("6.beta") << 2;
    QTest::newRow("too large for an int") << QByteArray("5.99999999999") << 1;
}

void IconResourceTest::versionChoice()
{
    QFETCH(QByteArray, qtVersion);
    QFETCH(int, rccVersion);
    QCOMPARE(iconres::rcc_version_for(qtVersion.constData()), rccVersion);
}

void IconResourceTest::modificationTimes()
{
    QCOMPARE(iconres::rcc_version_for(qVersion()), 2);
    const QDateTime stored = QDateTime::fromMSecsSinceEpoch(
        qFromBigEndian<qint64>(iconres::qt_resource_struct_v2 + 58), Qt::UTC);
    QCOMPARE(QFileInfo(iconPath).lastModified(), stored);

    iconres::qCleanupResources();
    QVERIFY(registerFormat1Tree());
    const QFileInfo format1(iconPath);
    QVERIFY(format1.exists());
    QCOMPARE(format1.size(), qint64(iconSize));
    QVERIFY(!format1.lastModified().isValid());
    unregisterFormat1Tree();
    iconres::qInitResources();
    QCOMPARE(QFileInfo(iconPath).lastModified(), stored);
}

void IconResourceTest::cleanupAndRegisterAgain()
{
    QVERIFY(iconResolves());
    iconres::qCleanupResources();
    QVERIFY(!iconResolves());
    QVERIFY(!QFileInfo::exists(QStringLiteral(":/ico")));
    iconres::qInitResources();
    QVERIFY(iconResolves());
    QCOMPARE(QFileInfo(iconPath).size(), qint64(iconSize));
}

void IconResourceTest::loadsOncePerProcess()
{
    // The bundle registered itself when the test program loaded; bringing it in again changes
    // nothing, so a single unregistration removes it.
    iconres::ensure_loaded();
    iconres::ensure_loaded();
    iconres::qCleanupResources();
    QVERIFY(!iconResolves());

    // Loading happens once per process: the bundle stays away until registered explicitly.
    iconres::ensure_loaded();
    QVERIFY(!iconResolves());
    iconres::qInitResources();
    QVERIFY(iconResolves());
}

QTEST_GUILESS_MAIN(IconResourceTest)

#include "tst_iconres.moc"
