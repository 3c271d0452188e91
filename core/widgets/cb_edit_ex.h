// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QLineEdit>

// The program's edit box: Up moves the focus to the previous control, Down and Enter to the
// next one (Enter still emits returnPressed first). Optional limits apply to typed input only:
// digits only, and a maximum length counted in bytes of the Shift-JIS form. Text set by the
// program (setText) is not limited, so a filled-in memo may be longer than a typed one.
class CBEditEx final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CBEditEx)
    Q_PROPERTY(bool digitsOnly READ digitsOnly WRITE setDigitsOnly)
    Q_PROPERTY(int maxBytes READ maxBytes WRITE setMaxBytes)

public:
    explicit CBEditEx(QWidget* parent = nullptr);
    ~CBEditEx() override;

    bool digitsOnly() const { return m_digitsOnly; }
    void setDigitsOnly(bool on);

    // 0 means no byte limit.
    int maxBytes() const { return m_maxBytes; }
    void setMaxBytes(int bytes);

    // Off: Enter works as in a plain edit box: returnPressed, the focus stays and the key goes on
    // to the window (a dialog presses its default button), for a box whose Enter runs a command.
    void setEnterMovesFocus(bool on) { m_enterMovesFocus = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateValidator();

    bool m_digitsOnly = false;
    int m_maxBytes = 0;
    bool m_enterMovesFocus = true;
};
