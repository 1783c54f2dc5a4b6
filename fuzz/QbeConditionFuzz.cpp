// The query-by-example condition: lines of "field, operator, value" become
// terms over a dataset with one field of each kind the prompt offers.

#include "fuzz/FuzzInput.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/QbeCondition.h"
#include "tests/suite/ctl/CtlFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the dataset is built once and reused by later inputs.
    static ctltest::LocalEmployees employees;
    const QStringList lines = fuzz::Text(data, size).split(u'\n');
    TQbeOptions options;
    QList<TQbeTerm> terms;
    for (const QString& line : lines) {
        // Tabs become line breaks because Parts cuts at those. Only two cuts are made, so in "a,
        // tab, b, tab, c, tab, d" the value keeps "c" and "d" with a line break between them.
        const QStringList parts = fuzz::Parts(QString(line).replace(u'\t', u'\n'), 3);
        if (parts.size() < 3) {
            // A line with fewer than three parts serves as the date format, and the last such line
            // wins.
            options.FormatoFecha = line;
            continue;
        }
        const QList<TQbeOperator> operators = QbeOperators();
        // The length of the middle part picks the operator; the remainder keeps the index in
        // range.
        const TQbeOperator op = operators.at(static_cast<int>(parts.at(1).size() % operators.size()));
        terms.append({parts.at(0), op, parts.at(2)});
    }
    options.SQLUpperCase = size % 2 == 1;
    try {
        const QString condition = BuildQbeCondition(employees.dataSet, terms, options);
        QbeFilteredQuery(QStringLiteral("SELECT * FROM BI_EMPLE"), condition);
    } catch (const Exception&) {
    }
    return 0;
}
