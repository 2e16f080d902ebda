#pragma once

#include <QByteArray>

#include <cmath>
#include <vector>

// Reading the values of AP202 entities as the instance parser hands them
// on: lists as "(a,b,(c,d))" with their texts quoted, typed values as
// "type(value)".

// The elements of a list value, split at its top level; an empty vector for
// a value that is no list.
inline std::vector<QByteArray> Ap202ListElements(const QByteArray& value) {
    std::vector<QByteArray> elements;
    if (value.size() < 2 || value.front() != '(' || value.back() != ')') {
        return elements;
    }
    int depth = 0;
    bool quoted = false;
    qsizetype start = 1;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        const char c = value[i];
        if (c == '\'') {
            quoted = !quoted;  // '' inside a text toggles twice
        } else if (!quoted && c == '(') {
            ++depth;
        } else if (!quoted && c == ')') {
            --depth;
        } else if (!quoted && depth == 0 && c == ',') {
            elements.push_back(value.mid(start, i - start));
            start = i + 1;
        }
    }
    if (value.size() > 2) {
        elements.push_back(value.mid(start, value.size() - 1 - start));
    }
    return elements;
}

// The type of a typed value ("box_height" of "box_height(3.5)"), empty for
// a value of no type.
inline QByteArray Ap202TypeOf(const QByteArray& value) {
    const qsizetype open = value.indexOf('(');
    if (open <= 0 || !value.endsWith(')') || value.front() == '\'') {
        return {};
    }
    for (qsizetype i = 0; i < open; ++i) {
        const char c = value[i];
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return {};
        }
    }
    return value.left(open);
}

// The value inside any types around it.
inline QByteArray Ap202Untyped(QByteArray value) {
    // The parser bounds the nesting; this bounds the loop all the same.
    for (int i = 0; i < 32; ++i) {
        const QByteArray type = Ap202TypeOf(value);
        if (type.isEmpty()) {
            break;
        }
        value = value.mid(type.size() + 1, value.size() - type.size() - 2);
    }
    return value;
}

// A text value, typed or in a list, without its quotes.
inline QByteArray Ap202Text(const QByteArray& value) {
    QByteArray text = Ap202Untyped(value);
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        text = text.mid(1, text.size() - 2).replace("''", "'");
    }
    return text;
}

inline bool Ap202Number(const QByteArray& text, double& value) {
    bool ok = false;
    value = Ap202Untyped(text).toDouble(&ok);
    // The builder bounds sizes; here a number need only be one.
    return ok && std::isfinite(value);
}

inline QByteArray Ap202NumberText(double value) {
    return QByteArray::number(value, 'g', 17);
}

inline QByteArray Ap202NumberList(const std::vector<double>& values) {
    QByteArray list = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        list += (i > 0 ? "," : "") + Ap202NumberText(values[i]);
    }
    return list + ')';
}
