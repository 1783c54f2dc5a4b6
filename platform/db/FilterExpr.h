#pragma once

// Client filter expressions, compiled once against a dataset's fields:
//   expr  := term { OR term }          term := factor { AND factor }
//   factor := NOT factor | '(' expr ')' | operand op operand | field IS [NOT] NULL
//   op := = <> < > <= >=               operand := field | number | 'text'
// Keywords and field names ignore letter case; [name] quotes a field name.
// A comparison with a NULL value is false.

#include "platform/protocol/Provider.h"
#include "platform/db/RecordStore.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zdb {

class FilterProgram {
public:
    struct FieldRef {
        int slot = -1;
        bool calculated = false;
        FieldType type = FieldType::String;
    };
    // Gives the field of that name (letter case ignored), or nothing.
    using Resolver = std::function<std::optional<FieldRef>(const QString& name)>;

    // Throws EDatabaseError describing the fault when the text is malformed
    // or names an unknown field. An empty text gives a program that keeps every row.
    static std::unique_ptr<FilterProgram> compile(const QString& text, const Resolver& resolve);

    bool matches(const Record& record) const;
    bool usesCalculated() const { return usesCalculated_; }

    enum class Op { Eq, Ne, Lt, Gt, Le, Ge };
    enum class Mode { Numeric, Text, DateTime, Bytes };
    struct Operand {
        std::optional<FieldRef> field;
        QVariant constant;   // already in the comparison's form
    };
    struct Node {
        enum Kind { And, Or, Not, Compare, IsNull, True } kind = True;
        int left = -1, right = -1;
        Op op = Op::Eq;
        Mode mode = Mode::Text;
        Operand a, b;
        bool negate = false;
    };

private:
    friend class FilterParser;
    bool eval(int node, const Record& record) const;

    std::vector<Node> nodes_;
    int root_ = -1;
    bool usesCalculated_ = false;
};

} // namespace zdb
