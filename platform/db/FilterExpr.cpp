/*
 * Compiles a filter text into a flat array of nodes and evaluates it against records. Lexer cuts
 * the text into tokens on demand, and FilterParser builds the nodes by recursive descent, one
 * method per level of precedence, resolving field names through the caller's callback and
 * converting constants once, to the form of the field they are compared with. Nodes refer to each
 * other by index, with a child stored before its parent. Matching then starts at root_ and needs
 * neither the text nor the resolver.
 */
#include "platform/db/FilterExpr.h"

#include "platform/db/FieldValues.h"
#include "platform/rtl/DateTimes.h"
#include "platform/rtl/Exceptions.h"

#include <QLocale>

namespace zdb {

namespace {

// pos is the zero-based start of the token, and text is the content without quotes or brackets.
// The end of the input is a token too, with empty text.
struct Token {
    enum Kind { End, Name, Number, Text, Op, LParen, RParen } kind = End;
    QString text;
    int pos = 0;
};

// Holds a reference to the text, which must outlive it. The one thing remembered between calls
// besides the position is the kind of the last token, used to tell a sign from a stray character.
class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    Token next()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
        Token t;
        t.pos = static_cast<int>(i_);
        if (i_ >= s_.size())
            return t;
        const QChar c = s_.at(i_);
        if (c == u'(' || c == u')') {
            ++i_;
            t.kind = c == u'(' ? Token::LParen : Token::RParen;
            t.text = c;
        } else if (c == u'\'') {
            t.kind = Token::Text;
            t.text = quoted();
        } else if (c == u'[') {
            t.kind = Token::Name;
            t.text = bracketed();
        } else if (c.isDigit() || (c == u'.' && peekDigit(1)) || ((c == u'-' || c == u'+') && signedNumberAhead())) {
            t.kind = Token::Number;
            t.text = number();
        } else if (c.isLetter() || c == u'_') {
            t.kind = Token::Name;
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_.at(i_).isLetterOrNumber() || s_.at(i_) == u'_' || s_.at(i_) == u'.'))
                ++i_;
            t.text = s_.mid(start, i_ - start);
        } else if (c == u'=' || c == u'<' || c == u'>') {
            t.kind = Token::Op;
            t.text = c;
            ++i_;
            // Joins <>, <= and >= only. Text such as =< gives two operators, and the parser then
            // faults for want of an operand.
            if (i_ < s_.size() && ((c == u'<' && (s_.at(i_) == u'>' || s_.at(i_) == u'=')) || (c == u'>' && s_.at(i_) == u'=')))
                t.text += s_.at(i_++);
        } else {
            throw fault(QStringLiteral("unexpected character '%1'").arg(c), t.pos);
        }
        lastKind_ = t.kind;
        return t;
    }

    EDatabaseError fault(const QString& what, int pos) const
    {
        // The position is shown from 1. Passing what and s_ in one arg call fills both places at
        // once, so a %2 or %3 inside the filter text is not taken for a placeholder.
        return EDatabaseError(QStringLiteral("Filter expression error at position %1: %2 in \"%3\"").arg(pos + 1).arg(what, s_));
    }

private:
    bool peekDigit(qsizetype ahead) const { return i_ + ahead < s_.size() && s_.at(i_ + ahead).isDigit(); }
    // A sign starts a number only where an operand is expected.
    bool signedNumberAhead() const
    {
        // Name is in the list because keywords are Name tokens: in A = 1 AND -5 < B the sign
        // follows AND and starts -5. After a number, text or closing parenthesis a sign is an
        // unexpected character.
        const bool operandExpected = lastKind_ == Token::End || lastKind_ == Token::Op || lastKind_ == Token::LParen ||
                                     lastKind_ == Token::Name;
        return operandExpected && (peekDigit(1) || (i_ + 2 < s_.size() && s_.at(i_ + 1) == u'.' && peekDigit(2)));
    }

    QString quoted()
    {
        const int start = static_cast<int>(i_);
        QString out;
        ++i_;
        while (i_ < s_.size()) {
            // A doubled quote stands for one and the text goes on: 'it''s' gives it's. A single
            // one ends it.
            if (s_.at(i_) == u'\'') {
                if (i_ + 1 < s_.size() && s_.at(i_ + 1) == u'\'') {
                    out += u'\'';
                    i_ += 2;
                    continue;
                }
                ++i_;
                return out;
            }
            out += s_.at(i_++);
        }
        throw fault(QStringLiteral("unterminated text"), start);
    }

    QString bracketed()
    {
        const int start = static_cast<int>(i_);
        // The first ] closes the name, so a field name cannot contain one. Inside brackets spaces
        // and punctuation are allowed.
        const qsizetype close = s_.indexOf(u']', i_);
        if (close < 0)
            throw fault(QStringLiteral("unterminated field name"), start);
        QString name = s_.mid(i_ + 1, close - i_ - 1).trimmed();
        i_ = close + 1;
        if (name.isEmpty())
            throw fault(QStringLiteral("empty field name"), start);
        return name;
    }

    QString number()
    {
        const qsizetype start = i_;
        if (s_.at(i_) == u'-' || s_.at(i_) == u'+')
            ++i_;
        // Scans loosely: 1.2.3 and 1e come out as single tokens, and numberOf refuses them when a
        // numeric or date comparison needs the value.
        while (i_ < s_.size() && (s_.at(i_).isDigit() || s_.at(i_) == u'.'))
            ++i_;
        if (i_ < s_.size() && (s_.at(i_) == u'e' || s_.at(i_) == u'E')) {
            ++i_;
            if (i_ < s_.size() && (s_.at(i_) == u'-' || s_.at(i_) == u'+'))
                ++i_;
            while (i_ < s_.size() && s_.at(i_).isDigit())
                ++i_;
        }
        return s_.mid(start, i_ - start);
    }

    const QString& s_;
    qsizetype i_ = 0;
    Token::Kind lastKind_ = Token::End;
};

bool IsKeyword(const Token& t, const char* word)
{
    return t.kind == Token::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsNumericType(FieldType t) { return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Float; }

} // namespace

// Reads with one token of lookahead in tok_. OR binds loosest, then AND, then NOT: A = 1 OR B = 2
// AND C = 3 stores the comparisons as nodes 0, 1 and 2, the AND as 3 over 1 and 2, and the OR as 4
// over 0 and 3, which becomes the root.
class FilterParser {
public:
    FilterParser(const QString& text, const FilterProgram::Resolver& resolve, FilterProgram& out)
        : lex_(text), resolve_(resolve), out_(out)
    {
        advance();
    }

    int parse()
    {
        const int root = parseOr();
        if (tok_.kind != Token::End)
            throw lex_.fault(QStringLiteral("unexpected '%1'").arg(tok_.text), tok_.pos);
        return root;
    }

private:
    using Node = FilterProgram::Node;
    using Operand = FilterProgram::Operand;

    // An operand as read, before conversion. A constant cannot be converted until the other side
    // is known, because that field's type sets the mode.
    struct RawOperand {
        Token token;
        std::optional<FilterProgram::FieldRef> field;
    };

    void advance() { tok_ = lex_.next(); }

    int add(Node node)
    {
        out_.nodes_.push_back(std::move(node));
        return static_cast<int>(out_.nodes_.size()) - 1;
    }

    int binary(Node::Kind kind, int left, int right)
    {
        Node n;
        n.kind = kind;
        n.left = left;
        n.right = right;
        return add(std::move(n));
    }

    int parseOr()
    {
        int left = parseAnd();
        while (IsKeyword(tok_, "OR")) {
            advance();
            left = binary(Node::Or, left, parseAnd());
        }
        return left;
    }

    int parseAnd()
    {
        int left = parseFactor();
        while (IsKeyword(tok_, "AND")) {
            advance();
            left = binary(Node::And, left, parseFactor());
        }
        return left;
    }

    // NOT and parentheses nest by recursion: their depth is bounded, so that
    // no text can exhaust the stack here or when the program runs.
    int parseFactor()
    {
        if (IsKeyword(tok_, "NOT") || tok_.kind == Token::LParen) {
            // depth_ runs from 0, so 100 nested levels pass and the next one is refused. It drops
            // back on the way out, so groups side by side do not add up.
            if (depth_ >= kMaxNesting)
                throw lex_.fault(QStringLiteral("nested more than %1 levels deep").arg(kMaxNesting), tok_.pos);
            ++depth_;
            const int node = IsKeyword(tok_, "NOT") ? parseNot() : parseParenthesised();
            --depth_;
            return node;
        }
        return parseComparison();
    }

    int parseNot()
    {
        advance();
        // The operand is a factor, so NOT takes the nearest comparison or group: NOT A = 1 AND B =
        // 2 negates the first comparison alone.
        return binary(Node::Not, parseFactor(), -1);
    }

    int parseParenthesised()
    {
        advance();
        const int inner = parseOr();
        if (tok_.kind != Token::RParen)
            throw lex_.fault(QStringLiteral("')' expected"), tok_.pos);
        advance();
        return inner;
    }

    RawOperand parseOperand()
    {
        RawOperand raw{tok_, std::nullopt};
        switch (tok_.kind) {
        case Token::Name:
            if (IsKeyword(tok_, "AND") || IsKeyword(tok_, "OR") || IsKeyword(tok_, "NOT") || IsKeyword(tok_, "IS") ||
                IsKeyword(tok_, "NULL"))
                throw lex_.fault(QStringLiteral("operand expected before '%1'").arg(tok_.text), tok_.pos);
            raw.field = resolve_(tok_.text);
            if (!raw.field)
                throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(tok_.text));
            // One calculated field anywhere marks the whole program.
            if (raw.field->calculated)
                out_.usesCalculated_ = true;
            break;
        case Token::Number:
        case Token::Text:
            break;
        default:
            throw lex_.fault(tok_.kind == Token::End ? QStringLiteral("operand expected at the end")
                                                     : QStringLiteral("operand expected before '%1'").arg(tok_.text),
                             tok_.pos);
        }
        advance();
        return raw;
    }

    int parseComparison()
    {
        const RawOperand a = parseOperand();
        if (IsKeyword(tok_, "IS"))
            return parseIsNull(a);
        if (tok_.kind != Token::Op)
            throw lex_.fault(tok_.kind == Token::End ? QStringLiteral("comparison expected at the end")
                                                     : QStringLiteral("comparison expected before '%1'").arg(tok_.text),
                             tok_.pos);
        const Token opTok = tok_;
        advance();
        const RawOperand b = parseOperand();
        // The mode comes from a field's type, and modeOf reads b.field when a has none, so two
        // constants must stop here.
        if (!a.field && !b.field)
            throw lex_.fault(QStringLiteral("a comparison needs a field"), a.token.pos);
        Node n;
        n.kind = Node::Compare;
        n.op = opOf(opTok.text);
        n.mode = modeOf(a, b);
        n.a = resolveOperand(a, n.mode);
        n.b = resolveOperand(b, n.mode);
        return add(std::move(n));
    }

    int parseIsNull(const RawOperand& a)
    {
        if (!a.field)
            throw lex_.fault(QStringLiteral("IS NULL needs a field"), a.token.pos);
        advance();
        Node n;
        n.kind = Node::IsNull;
        // IS NOT NULL becomes a flag on the node instead of a Not node above it.
        if (IsKeyword(tok_, "NOT")) {
            n.negate = true;
            advance();
        }
        if (!IsKeyword(tok_, "NULL"))
            throw lex_.fault(QStringLiteral("NULL expected"), tok_.pos);
        advance();
        n.a.field = a.field;
        return add(std::move(n));
    }

    static FilterProgram::Op opOf(const QString& op)
    {
        using Op = FilterProgram::Op;
        if (op == u"=") return Op::Eq;
        if (op == u"<>") return Op::Ne;
        if (op == u"<") return Op::Lt;
        if (op == u">") return Op::Gt;
        if (op == u"<=") return Op::Le;
        return Op::Ge;
    }

    static FilterProgram::Mode modeOfType(FieldType t)
    {
        using Mode = FilterProgram::Mode;
        if (IsNumericType(t)) return Mode::Numeric;
        if (t == FieldType::DateTime) return Mode::DateTime;
        if (t == FieldType::Blob) return Mode::Bytes;
        return Mode::Text;
    }

    static FilterProgram::Mode modeOf(const RawOperand& a, const RawOperand& b)
    {
        using Mode = FilterProgram::Mode;
        if (a.field && b.field) {
            const Mode ma = modeOfType(a.field->type), mb = modeOfType(b.field->type);
            // Fields of different modes meet as text, where 10 sorts before 9. SmallInt, Integer
            // and Float share one mode and still compare by number.
            return ma == mb ? ma : Mode::Text;
        }
        return modeOfType(a.field ? a.field->type : b.field->type);
    }

    Operand resolveOperand(const RawOperand& raw, FilterProgram::Mode mode) const
    {
        using Mode = FilterProgram::Mode;
        Operand o;
        if (raw.field) {
            o.field = raw.field;
            return o;
        }
        try {
            switch (mode) {
            case Mode::Numeric:
                // Quoted text is accepted too: Qty = '5' becomes the number 5 through TextToFloat.
                o.constant = raw.token.kind == Token::Number ? QVariant(numberOf(raw.token))
                                                             : QVariant(TextToFloat(raw.token.text));
                break;
            case Mode::DateTime:
                o.constant = raw.token.kind == Token::Number ? QVariant(DaysToDateTime(numberOf(raw.token)))
                                                             : ToFieldValue(raw.token.text, FieldType::DateTime);
                break;
            case Mode::Bytes:
                o.constant = raw.token.text.toUtf8();
                break;
            case Mode::Text:
                // A number keeps its spelling as typed, so 007 stays 007.
                o.constant = raw.token.text;
                break;
            }
        } catch (const EConvertError& e) {
            throw lex_.fault(e.Message(), raw.token.pos);
        }
        // Blank text as a date converts to NULL and is refused, since a comparison with NULL does
        // not hold. An empty text constant in Text mode is still a valid QVariant and passes.
        if (!o.constant.isValid())
            throw lex_.fault(QStringLiteral("empty value"), raw.token.pos);
        return o;
    }

    double numberOf(const Token& t) const
    {
        bool ok = false;
        // The C locale makes the decimal sign a dot whatever the user's settings.
        const double d = QLocale::c().toDouble(t.text, &ok);
        if (!ok)
            throw lex_.fault(QStringLiteral("'%1' is not a number").arg(t.text), t.pos);
        return d;
    }

    static constexpr int kMaxNesting = 100;

    Lexer lex_;
    const FilterProgram::Resolver& resolve_;
    FilterProgram& out_;
    Token tok_;
    int depth_ = 0;
};

std::unique_ptr<FilterProgram> FilterProgram::compile(const QString& text, const Resolver& resolve)
{
    auto program = std::make_unique<FilterProgram>();
    if (text.trimmed().isEmpty()) {
        // A blank filter still gets a node, so root_ has something to point at and matches() needs
        // no special case.
        program->nodes_.push_back(Node{});
        program->root_ = 0;
        return program;
    }
    FilterParser parser(text, resolve, *program);
    program->root_ = parser.parse();
    return program;
}

bool FilterProgram::matches(const Record& record) const { return eval(root_, record); }

namespace {

const QVariant kNull;

const QVariant& ValueOf(const FilterProgram::Operand& o, const Record& record)
{
    if (!o.field)
        return o.constant;
    const QVariantList& list = o.field->calculated ? record.calc : record.data;
    // A record whose list is shorter than the slot reads as NULL. kNull is a shared object because
    // a reference is returned.
    return o.field->slot < list.size() ? list.at(o.field->slot) : kNull;
}

double NumberOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::Double: return *static_cast<const double*>(v.constData());
    default: return v.toDouble();
    }
}

// The caller has ruled out NULL on both sides. Only the sign of the result counts.
int CompareIn(FilterProgram::Mode mode, const QVariant& a, const QVariant& b)
{
    switch (mode) {
    case FilterProgram::Mode::Numeric: {
        const double x = NumberOf(a), y = NumberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FilterProgram::Mode::Text:
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return QString::compare(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
        return QString::compare(ValueText(a), ValueText(b));
    case FilterProgram::Mode::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FilterProgram::Mode::Bytes:
        return a.toByteArray().compare(b.toByteArray());
    }
    return 0;
}

bool Holds(FilterProgram::Op op, int c)
{
    switch (op) {
    case FilterProgram::Op::Eq: return c == 0;
    case FilterProgram::Op::Ne: return c != 0;
    case FilterProgram::Op::Lt: return c < 0;
    case FilterProgram::Op::Gt: return c > 0;
    case FilterProgram::Op::Le: return c <= 0;
    case FilterProgram::Op::Ge: return c >= 0;
    }
    return false;
}

} // namespace

// A chain "a AND b AND c ..." leans left, one node per term: the loop walks
// down its left side, so only the bounded nesting of NOT and parentheses
// recurses. Nothing has side effects, so the order of the terms is free.
bool FilterProgram::eval(int index, const Record& record) const
{
    // negated carries the pending NOTs down the walk, so each return combines it with its answer.
    // An And whose right side holds is worth what its left side is, so the loop moves there. For
    // NOT (A = 1 AND B = 2) with A = 1 and B = 3, the flag turns true, B = 2 fails and the result
    // is true.
    bool negated = false;
    for (;;) {
        const Node& n = nodes_[static_cast<size_t>(index)];
        switch (n.kind) {
        case Node::Not:
            negated = !negated;
            index = n.left;
            continue;
        case Node::And:
            if (!eval(n.right, record))
                return negated;
            index = n.left;
            continue;
        case Node::Or:
            if (eval(n.right, record))
                return !negated;
            index = n.left;
            continue;
        case Node::True: return !negated;
        case Node::IsNull: return (ValueOf(n.a, record).isNull() != n.negate) != negated;
        case Node::Compare: {
            const QVariant& a = ValueOf(n.a, record);
            const QVariant& b = ValueOf(n.b, record);
            // A comparison with NULL is false, also for <>, and NOT turns it true: with A NULL, A
            // <> 5 fails and NOT (A = 5) matches.
            if (a.isNull() || b.isNull())
                return negated;
            return Holds(n.op, CompareIn(n.mode, a, b)) != negated;
        }
        }
        return negated;
    }
}

} // namespace zdb
