// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A pair of arrows beside an edit box that step the number in it. A press reads the box first, so
// a typed number is stepped from, then writes the stepped number back; the arrows never leave the
// range, while typed text is the box's own business.
class UpDown final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpDown)

public:
    explicit UpDown(QWidget* parent = nullptr);
    ~UpDown() override;

    void setAssociate(QLineEdit* edit);
    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The last position the arrows stood at, or that was set.
    int position() const { return m_position; }
    void setPosition(int position);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

public slots:
    void stepUp();
    void stepDown();

private:
    void step(int delta);

    QLineEdit* m_associate = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
};
