// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/visit_log.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace visitors {

namespace {

// Turns the text of an access log into a list of visits that refer to sites, browsers, devices and
// addresses by index. readVisitLog splits each line into fields, lets visitDay decide whether it
// is a visit, and passes new referrers through unescapeLogField and referrerSite and new agents
// through unescapeLogField and classifyUserAgent. The results are remembered by the raw field, so
// a repeated field costs one lookup. The indexes stay valid because the name lists only grow while
// the log is read.
constexpr int kLogFields = 5;

// Characters a host may hold besides letters and digits; other characters than ASCII are taken
// as a host written in its own script.
bool isHostCharacter(QChar c)
{
    if (c.unicode() >= 0x80)
        return c.isLetterOrNumber();
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'_';
}

bool isSchemeCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.';
}

// Gives -1 as soon as a character is no ASCII digit. The caller must have checked that the text
// reaches to at + count, since the index is not tested here.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Copies nothing: the view is valid only as long as the text behind it.
std::u16string_view viewOf(QStringView text)
{
    return { text.utf16(), static_cast<std::size_t>(text.size()) };
}

// Names seen once get an index; a log holds few distinct referrers and agents, so each is
// examined once however many visits repeat it.
class NameIndex
{
public:
    explicit NameIndex(QStringList& names)
        : m_names(names)
    { }
    int indexOf(const QString& name)
    {
        // The size before appending is the position the new name will get, so the map and the list
        // must grow together.
        const auto [at, added] = m_indexes.try_emplace(name, static_cast<int>(m_names.size()));
        if (added)
            m_names.append(name);
        return at->second;
    }

private:
    QStringList& m_names;
    std::unordered_map<QString, int> m_indexes;
};

} // namespace

// The output is not scanned again, so a visitor's own "&amp;lt;" comes back as "&lt;" and not as
// "<".
QString unescapeLogField(QStringView field)
{
    static constexpr std::array<std::pair<QStringView, QChar>, 5> references { {
        { u"&amp;", u'&' },
        { u"&quot;", u'"' },
        { u"&#039;", u'\'' },
        { u"&lt;", u'<' },
        { u"&gt;", u'>' },
    } };
    if (!field.contains(u'&'))
        return field.toString();
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size();) {
        bool replaced = false;
        if (field[i] == u'&') {
            for (const auto& [reference, character] : references) {
                if (field.mid(i).startsWith(reference)) {
                    text += character;
                    i += reference.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            text += field[i++];
    }
    return text;
}

QString referrerSite(QStringView referrer)
{
    const QStringView text = referrer.trimmed();
    if (text.isEmpty())
        return kDirect.toString();
    const qsizetype schemeEnd = text.indexOf(u"://");
    // A scheme needs at least one character and starts with a letter, so "://host" names no site.
    if (schemeEnd <= 0 || !text[0].isLetter())
        return kNoSite.toString();
    for (qsizetype i = 0; i < schemeEnd; ++i)
        if (!isSchemeCharacter(text[i]))
            return kNoSite.toString();

    QStringView authority = text.mid(schemeEnd + 3);
    // The authority ends at the first slash, question mark or hash; an "@" or ":" in the path or
    // query must not be taken for part of the host.
    for (qsizetype i = 0; i < authority.size(); ++i) {
        if (authority[i] == u'/' || authority[i] == u'?' || authority[i] == u'#') {
            authority = authority.left(i);
            break;
        }
    }
    // The last "@" ends the user part. Without one, lastIndexOf gives -1 and the text is kept from
    // position 0.
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    QString host;
    if (authority.startsWith(u'[')) {
        // An IPv6 address stays as written, brackets included.
        const qsizetype close = authority.indexOf(u']');
        if (close < 0)
            return kNoSite.toString();
        host = authority.left(close + 1).toString().toLower();
        for (const QChar c : QStringView(host).mid(1, host.size() - 2))
            if (!c.isDigit() && !(c >= u'a' && c <= u'f') && c != u':' && c != u'.')
                return kNoSite.toString();
    } else {
        // Without a port indexOf gives -1, for which left returns the whole view.
        // "Example.com:8080" becomes "example.com".
        host = authority.left(authority.indexOf(u':')).toString().toLower();
        for (const QChar c : host)
            if (!isHostCharacter(c))
                return kNoSite.toString();
    }
    // "[]" passes the loop above because there is nothing between the brackets to check.
    if (host.isEmpty() || host == QStringLiteral("[]"))
        return kNoSite.toString();
    return host;
}

QDate visitDay(QStringView time)
{
    // yyyy/mm/dd hh:nn:ss
    if (time.size() != 19 || time[4] != u'/' || time[7] != u'/' || time[10] != u' ' || time[13] != u':'
        || time[16] != u':')
        return {};
    const int year = digitsAt(time, 0, 4);
    const int month = digitsAt(time, 5, 2);
    const int day = digitsAt(time, 8, 2);
    const int hour = digitsAt(time, 11, 2);
    const int minute = digitsAt(time, 14, 2);
    const int second = digitsAt(time, 17, 2);
    // Only the day is returned, yet the time of day is checked too, so that a line with hour 24 is
    // no visit.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return {};
    // QDate itself turns down days the calendar lacks: month 13 or 30 February give an invalid
    // date.
    return QDate(year, month, day);
}

VisitLog readVisitLog(const QString& logText)
{
    VisitLog log;
    NameIndex sites(log.sites);
    NameIndex browsers(log.browsers);
    NameIndex devices(log.devices);
    // Keyed by the field as logged; the text outlives the maps.
    std::unordered_map<std::u16string_view, int> siteOfReferrer;
    struct AgentEntry
    {
        int browser = 0;
        int device = 0;
        AgentClass agentClass = AgentClass::Human;
        // Numbers the agent texts themselves: two agents with the same browser and device still
        // differ here.
        int number = 0;
    };
    std::unordered_map<std::u16string_view, AgentEntry> kindOfAgent;
    std::unordered_map<std::u16string_view, int> addressIndex;

    // The stored text ends its lines with CR LF; a plain LF is taken too.
    for (QStringView line : QStringView(logText).tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        std::array<QStringView, kLogFields> fields;
        int count = 0;
        for (const QStringView field : line.tokenize(u'\t')) {
            // A sixth field sets the count past the limit, so the line fails the test for exactly
            // five fields below and nothing is written beyond the array.
            if (count == kLogFields) {
                count = kLogFields + 1;
                break;
            }
            fields[static_cast<std::size_t>(count++)] = field;
        }
        Visit visit;
        visit.day = count == kLogFields ? visitDay(fields[0]) : QDate();
        if (!visit.day.isValid()) {
            // Counted before any name is indexed, so a damaged line adds nothing to the lists.
            ++log.damaged;
            continue;
        }

        // The 0 only holds the place until the site is known. Different referrers of one host get
        // their own entries here but the same index from sites.
        const auto [site, newReferrer] = siteOfReferrer.try_emplace(viewOf(fields[2]), 0);
        if (newReferrer)
            site->second = sites.indexOf(referrerSite(unescapeLogField(fields[2])));
        visit.site = site->second;

        const auto [kind, newAgent] = kindOfAgent.try_emplace(viewOf(fields[3]));
        if (newAgent) {
            const UserAgentKind agent = classifyUserAgent(unescapeLogField(fields[3]));
            // The entry is already in the map, so size minus one numbers the agents from 0 in
            // order of appearance.
            kind->second = { browsers.indexOf(agent.browser), devices.indexOf(agent.device), agent.agentClass,
                static_cast<int>(kindOfAgent.size()) - 1 };
        }
        visit.browser = kind->second.browser;
        visit.device = kind->second.device;
        visit.agentClass = kind->second.agentClass;

        // The size is read before the append below and so equals the new address's position in the
        // list.
        const auto [address, newAddress]
            = addressIndex.try_emplace(viewOf(fields[4]), static_cast<int>(log.addresses.size()));
        if (newAddress)
            log.addresses.append(fields[4].trimmed().toString());
        visit.address = address->second;
        visit.agent = kind->second.number;
        log.visits.push_back(visit);
    }
    return log;
}

} // namespace visitors
