#pragma once

#include "base/Prompts.h"

#include <functional>

// The command-line tool never asks: messages go to stderr, the question before registering is
// taken as given by running the command, and a busy printer that outlasts the time-out stops the run.
class StreamPrompts : public Prompts {
public:
    // Each message is also handed to onMessage as one line, "title: text".
    explicit StreamPrompts(std::function<void(const QString&)> onMessage = {}) : m_onMessage(std::move(onMessage)) {}

    void message(const QString& title, const QString& text, Icon icon = Icon::None) override;
    bool askOkCancel(const QString& title, const QString& text, Icon icon = Icon::None,
                     DefaultButton button = DefaultButton::First) override;
    bool askYesNo(const QString& title, const QString& text, Icon icon = Icon::None,
                  DefaultButton button = DefaultButton::First) override;

    bool busyTimedOut() const { return m_busyTimedOut; }

private:
    std::function<void(const QString&)> m_onMessage;
    bool m_busyTimedOut = false;
};

void PrintError(const QString& text);
