/*
 * Builds the --help text and the short usage shown after a usage error. formatLines walks the
 * subtitle_formats() table, writing one line per format and collecting the names of the formats
 * flagged windowFile for the sentence about the default. cli_usage splices those lines into the
 * fixed text through its single %1 marker. cli_synopsis cuts the result at its first blank line,
 * so the command forms at the top are what a usage error repeats, followed by a pointer to --help.
 */
#include "cliusage.h"

#include "subtitleformats.h"

namespace {

// The --format lines, from the table of formats, so that a new format shows up here by itself.
QString formatLines()
{
    // Only formats whose windowFile flag is set are named in the closing default sentence; every
    // format still gets its own descriptive line, whatever the flag.
    QStringList names;
    QString lines;
    // Lines appear in the order of the table, so reordering subtitle_formats() reorders the help
    // text.
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (format.windowFile)
            names.append(format.name);
        // The 25 leading spaces put each line in the description column of the option list; the
        // description is held as UTF-8 bytes, hence fromUtf8, while name and file name are already
        // QStrings.
        lines += QStringLiteral("                         %1：%2，%3\n")
                     .arg(format.name, format.file(), QString::fromUtf8(format.description));
    }
    // The default sentence closes the block and joins the flagged names with the Chinese word for
    // "and", e.g. two flagged formats srt and txt give "srt 和 txt". Every line ends in a newline,
    // so the next option line in the usage text follows directly after the inserted block.
    return lines + QStringLiteral("                         默认为 %1。标准输出总是 SRT 格式\n").arg(names.join(QStringLiteral(" 和 ")));
}

} // namespace

// QString::arg fills the lowest-numbered %n marker it finds, so any percent sign followed by a
// digit added to this text would compete with the format lines for the substitution.
QString cli_usage()
{
    // The first paragraph, everything before the first empty line, must stay the header and the
    // list of command forms: cli_synopsis cuts the text there and shows only that part on a usage
    // error.
    return QStringLiteral(
        "用法：\n"
        "  vellora-cli [选项] 草稿文件夹\n"
        "  vellora-cli --auto [--root 草稿根目录] [选项]\n"
        "  vellora-cli --draft 草稿名称 [--root 草稿根目录] [选项]\n"
        "  vellora-cli --all [--root 草稿根目录] -o 输出文件夹 [选项]\n"
        "  vellora-cli --list [--root 草稿根目录]\n"
        "  vellora-cli --list-tracks 草稿文件夹\n"
        "\n"
        "把剪映草稿的字幕导出为“字幕.srt”和“文本.txt”，并把每条字幕按 SRT 格式打印到标准输出。\n"
        "\n"
        "选择草稿（只能选一种）：\n"
        "  草稿文件夹             导出这个草稿文件夹（其中有 draft_content.json）\n"
        "  --auto                 导出剪映草稿索引中排在第一位的草稿（与窗口中的“自动获取”相同）\n"
        "  --draft 草稿名称       导出草稿索引中叫这个名称的草稿\n"
        "  --all                  导出草稿索引中的每个草稿，各写入输出文件夹中以草稿名称命名的子文件夹\n"
        "                         （名称中 Windows 不允许的字符换成“_”，重名的加“ (2)”等）；\n"
        "                         某个草稿失败时继续导出其余草稿。标准输出每导出一个草稿打印一行：\n"
        "                         草稿名称、制表符、子文件夹；最后在标准错误输出汇总导出和失败的草稿\n"
        "                         及失败原因。标准错误输出是终端时，还会显示进度\n"
        "  --list                 列出草稿索引中的草稿，按索引顺序每行一个：名称、文件夹、\n"
        "                         最后修改时间（本地时间），以制表符分隔；文件夹已不存在的草稿\n"
        "                         在行末另有一栏“（文件夹不存在）”\n"
        "  --list-tracks          列出一个草稿（草稿文件夹、--auto 或 --draft）的文字轨道，每行一条，\n"
        "                         以制表符分隔：编号、类型（字幕识别、文本或混合）、字幕条数、\n"
        "                         第一条字幕的开始时间和文字（前 30 个字）。复合片段里的轨道\n"
        "                         编在复合片段所在轨道之下，例如 1.8\n"
        "  --root 草稿根目录      与 --auto、--draft、--all 或 --list 一起使用，指定剪映草稿根目录，\n"
        "                         例如移动过的草稿文件夹；默认为剪映的\n"
        "                         C:/Users/<登录名>/AppData/Local/JianyingPro/User Data/Projects/com.lveditor.draft/\n"
        "                         没有时用 CapCut 的（同一路径中 JianyingPro 换成 CapCut；macOS 上为\n"
        "                         ~/Movies/JianyingPro/… 和 ~/Movies/CapCut/…），并在标准错误输出说明用的是哪个\n"
        "  --editor jianying|capcut\n"
        "                         不给 --root 时只在这个软件的草稿目录中找草稿\n"
        "\n"
        "检查：\n"
        "  --check [zh|en|shorts]  写出文件后按字幕规范检查，每处问题在标准错误输出占一行\n"
        "                         （第几条、轨道、开始时间、问题和限度），最后一行汇总；退出码仍为 0。\n"
        "                         zh：每行最多 16 字、每秒最多 9 字；en：每行 42 字、每秒 17 字；\n"
        "                         shorts（竖屏）：每行 24 字、最多 2 行；不写时按字幕文字自动选 zh 或 en。\n"
        "                         都检查：显示至少 5/6 秒、最多 7 秒，同一轨道前后间隔至少两帧、不重叠，\n"
        "                         没有文字和时间完全相同的两条字幕\n"
        "  --merge-duplicates     文字和时间完全相同的字幕只保留一条\n"
        "\n"
        "读取和输出：\n"
        "  --compat               按较新版本剪映保存草稿的方式读取：\n"
        "                         - 读取 draft_content.json，没有时读取 draft_info.json，\n"
        "                           再没有时读取 Timelines/project.json 指定的主时间线；\n"
        "                         - 字幕来自所有 type 为 \"text\" 的轨道和复合片段里的这些轨道，\n"
        "                           按开始时间排序，开始时间相同的按轨道顺序；复合片段里的字幕\n"
        "                           按其在主时间线上的时间，超出复合片段的部分截去；\n"
        "                         - 每条字幕配 id 等于其 material_id 的文本素材（不按位置配对），\n"
        "                           或该 id 的文字模板所用的文本素材；\n"
        "                           找不到时报告是第几条字幕；\n"
        "                         - 文本素材可以是标记（取第一个 font 元素的文字）、带 text 的 JSON\n"
        "                           或纯文本（原样使用）；\n"
        "                         - 字幕可以超过 24 小时（srt 和 vtt）；\n"
        "                         - “文本.txt”按字幕顺序每行一条字幕的文字\n"
        "  --track 编号           只导出这条文字轨道（编号如 --list-tracks 所列，如 2 或 1.8），\n"
        "                         可多次给出；按关联读取草稿\n"
        "  --format 格式          要写的文件，可多次给出：\n"
        "%1"
        "  --split-tracks         每条文字轨道写一组文件，文件名带轨道编号，如“字幕.2.srt”、“文本.2.txt”；\n"
        "                         按关联读取草稿\n"
        "  --bilingual 编号,编号  双语字幕：两条轨道上开始和结束时间相差不超过一帧的字幕合成一条，\n"
        "                         第一条轨道的文字在上一行，第二条的在下一行；没有对应的字幕照常\n"
        "                         单独输出。按关联读取草稿\n"
        "  --offset 时间          所有字幕移动这么多时间：秒数（-1.5）、毫秒数（250ms）或\n"
        "                         SRT 时间（+00:00:02,000）；移到 0 之前的字幕会报错\n"
        "  --offset-clip          与 --offset 一起使用：移到 0 之前的字幕截掉 0 之前的部分，\n"
        "                         全在 0 之前的去掉\n"
        "  --strip-end-punctuation\n"
        "                         去掉每条字幕末尾的一个“，”“。”“、”“,”“.”；“？”“！”“…”“?”“!”保留\n"
        "  --karaoke              与 --format ass 一起使用：“字幕.ass”中每个字随说话的时间逐字变亮\n"
        "                         （卡拉OK效果），还没说到的字显示为原颜色的一半亮度\n"
        "  --collect-fonts        与 --format ass 一起使用：把“字幕.ass”用到的字体文件（这台电脑上有的）\n"
        "                         复制到它旁边的“字体”文件夹，并在标准错误输出给出用这些字体烧录字幕的\n"
        "                         ffmpeg 命令（subtitles=字幕.ass:fontsdir=字体）；没有的字体文件逐个列出，\n"
        "                         不算出错\n"
        "  --bom                  文件以 UTF-8 字节顺序标记（BOM）开头，有些播放器和电视需要\n"
        "  --crlf                 在任何系统上都以 CR LF 换行（默认只在 Windows 上如此）\n"
        "  -o, --output-dir 文件夹  输出文件写入此文件夹（默认：当前工作文件夹）\n"
        "  -h, --help             显示本帮助\n"
        "  -v, --version          显示版本\n"
        "\n"
        "较新版本的剪映会加密保存草稿，这样的草稿无法读取，会单独说明。\n"
        "\n"
        "示例：\n"
        "  vellora-cli \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --auto --root \"D:/JianyingPro Drafts\" -o 导出\n"
        "  vellora-cli --list\n"
        "  vellora-cli --list --root \"E:/旧电脑/com.lveditor.draft\"\n"
        "  vellora-cli --draft \"旅行Vlog\" -o 导出\n"
        "  vellora-cli --all --root \"E:/旧电脑/com.lveditor.draft\" -o \"D:/全部字幕\"\n"
        "  vellora-cli --compat \"D:/剪映草稿/新版草稿\"\n"
        "  vellora-cli --list-tracks \"D:/剪映草稿/双语视频\"\n"
        "  vellora-cli --track 2 --track 1.8 \"D:/剪映草稿/双语视频\"\n"
        "  vellora-cli --format vtt --format srt \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --format srt --bom --crlf \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --bilingual 1,2 --format srt \"D:/剪映草稿/双语视频\"\n"
        "  vellora-cli --format json --format lrc \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --format ass --karaoke \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --format ass --collect-fonts -o 导出 \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --split-tracks -o 导出 \"D:/剪映草稿/双语视频\"\n"
        "  vellora-cli --offset -1.5 --offset-clip --strip-end-punctuation \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --help\n"
        "  vellora-cli --version\n"
        "\n"
        "退出状态：0 成功，1 导出失败（--all：有草稿导出失败），2 用法错误。\n")
        .arg(formatLines());
}

// Takes the usage text up to the first "\n\n" (the header and the six command forms) and appends
// the sentence pointing to --help. If the text had no blank line, indexOf would give -1 and
// left(-1) would return the whole text.
QString cli_synopsis()
{
    // The full text, format lines included, is built anew on each call; this runs at most once per
    // run, on the error path.
    const QString usage = cli_usage();
    return usage.left(usage.indexOf(QLatin1String("\n\n"))) + QStringLiteral("\n运行 vellora-cli --help 查看全部选项和示例。");
}
