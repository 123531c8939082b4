#include "pathargument.h"

QString path_argument(const QString &argument)
{
    return argument.endsWith(QLatin1Char('"')) ? argument.chopped(1) : argument;
}
