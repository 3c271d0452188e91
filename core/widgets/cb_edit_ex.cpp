// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/cb_edit_ex.h"

#include "platform/codepage.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

// Gives a line edit focus keys and optional limits on typing. The setters store a limit and call
// updateValidator, which swaps in a new InputLimit, since each one holds fixed copies of the
// limits. QLineEdit then passes edits to validate and refuses those found Invalid.
class InputLimit final : public QValidator
{
public:
    InputLimit(bool digitsOnly, int maxBytes, QObject* parent)
        : QValidator(parent)
        , m_digitsOnly(digitsOnly)
        , m_maxBytes(maxBytes)
    { }

    State validate(QString& input, int&) const override
    {
        if (m_digitsOnly) {
            for (const QChar c : input) {
                if (c < u'0' || c > u'9')
                    return Invalid;
            }
        }
        // Bytes count, not characters: with a limit of 4, two kanji fit and a third (6 bytes) is
        // refused.
        if (m_maxBytes > 0 && byteLength(input) > m_maxBytes)
            return Invalid;
        // Empty text is Acceptable too; QLineEdit emits returnPressed only for acceptable input.
        return Acceptable;
    }

private:
    static qsizetype byteLength(const QString& text)
    {
        const codepage::Cp932Result converted = codepage::toCp932(text);
        // A character without a Shift-JIS form still takes room; count it as double-byte.
        return static_cast<qsizetype>(converted.bytes.size()) + 2 * converted.unmappable.size();
    }

    bool m_digitsOnly;
    int m_maxBytes;
};

} // namespace

CBEditEx::CBEditEx(QWidget* parent)
    : QLineEdit(parent)
{ }

CBEditEx::~CBEditEx() = default;

void CBEditEx::setDigitsOnly(bool on)
{
    m_digitsOnly = on;
    updateValidator();
}

void CBEditEx::setMaxBytes(int bytes)
{
    m_maxBytes = bytes > 0 ? bytes : 0;
    updateValidator();
}

void CBEditEx::updateValidator()
{
    const QValidator* old = validator();
    if (m_digitsOnly || m_maxBytes > 0)
        setValidator(new InputLimit(m_digitsOnly, m_maxBytes, this));
    else
        setValidator(nullptr);
    // setValidator does not delete the validator it replaces; without this, old ones would pile up
    // as children of the box.
    delete old;
}

void CBEditEx::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        focusPreviousChild();
        event->accept();
        return;
    case Qt::Key_Down:
        focusNextChild();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QLineEdit::keyPressEvent(event);
        if (!m_enterMovesFocus)
            return;
        focusNextChild();
        // QLineEdit leaves Enter ignored; accepting it keeps the key from going on to a dialog's
        // default button.
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}
