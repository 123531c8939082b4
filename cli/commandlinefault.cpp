/*
 * Explains in Chinese why the command line was refused, by walking the arguments again and looking
 * each option up in the same list the parser was given. The first fault found is returned: an
 * unknown name, a value-taking option at the end with no value, or "=value" on an option that
 * takes none. When the walk finds nothing, a general message is returned.
 */
#include "commandlinefault.h"

namespace {

// Compares against every name of each option, short and long alike; the pointer returned points
// into `options` and is valid only while that list lives.
const QCommandLineOption *optionNamed(const QList<QCommandLineOption> &options, const QString &name)
{
    for (const QCommandLineOption &option : options) {
        if (option.names().contains(name))
            return &option;
    }
    return nullptr;
}

} // namespace

QString command_line_fault(const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    // The first argument is the program; "--" ends the options, and "-" alone is no option.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        // Arguments that do not start with a dash, and a lone "-", are positional and are skipped.
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
            continue;
        const int assign = argument.indexOf(QLatin1Char('='));
        const QString written = argument.left(assign); // all of it when there is no "="
        // One dash or two is stripped, so "-root" and "--root" both look up "root", and "-o=x"
        // looks up "o".
        const QString name = written.mid(written.startsWith(QLatin1String("--")) ? 2 : 1);
        const QCommandLineOption *option = optionNamed(options, name);
        if (option == nullptr)
            return QStringLiteral("没有“%1”这个选项").arg(written);
        const bool takesValue = !option->valueName().isEmpty();
        if (takesValue && assign < 0) {
            if (i + 1 == arguments.size())
                return QStringLiteral("%1 后面缺少%2").arg(written, option->valueName());
            ++i; // its value, whatever it looks like
        } else if (!takesValue && assign >= 0) {
            return QStringLiteral("%1 不带值，不能写成“%2”").arg(written, argument);
        }
    }
    // Reached when every option checks out here, i.e. the parser refused the line for a reason
    // this walk does not look for.
    return QStringLiteral("命令行中的选项有误");
}
