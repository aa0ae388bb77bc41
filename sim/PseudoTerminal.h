#pragma once

#include <string>

namespace sim {

// The printer's end of the line: the master of a pseudo-terminal pair. Its own descriptor of the slave stays
// open for the whole life of the pair, so the tool can open and close the slave as often as it likes without
// the master seeing a hang-up.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() { close(); }

    // Creates the pair, both ends raw, the master non-blocking; returns what failed, or an empty text.
    std::string open();
    void close();

    int master() const { return m_master; }
    int slave() const { return m_slave; }
    const std::string& slavePath() const { return m_slavePath; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

// A symbolic link to the slave under a fixed name, removed again when it goes.
class SymbolicLink {
public:
    SymbolicLink() = default;
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;
    ~SymbolicLink() { remove(); }

    // Replaces an existing symbolic link at `path`, never any other file; returns what failed, or an empty text.
    std::string create(const std::string& path, const std::string& target);
    // Removes the link if it still points where this one made it point.
    void remove();

private:
    std::string m_path;
    std::string m_target;
};

} // namespace sim
