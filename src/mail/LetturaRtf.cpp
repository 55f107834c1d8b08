#include "mail/LetturaRtf.h"

#include "common/Codifiche.h"

#include <QByteArrayView>
#include <QHash>

#include <vector>

namespace LetturaRtf {

namespace {

// What a group keeps of the one around it.
struct Stato
{
    bool salta = false; // a destination whose text is not part of the document
    int uc = 1;         // characters of the fallback after \uN
};

// Destinations whose groups hold no text of the document.
bool DestinazioneSaltata(QByteArrayView parola)
{
    // Names must match whole and in the same case. The instruction of a field is listed but its
    // result, "fldrslt", is not, so the visible text of a link is kept.
    static const QByteArrayView saltate[] = {"fonttbl",
                                             "colortbl",
                                             "stylesheet",
                                             "info",
                                             "header",
                                             "headerl",
                                             "headerr",
                                             "headerf",
                                             "footer",
                                             "footerl",
                                             "footerr",
                                             "footerf",
                                             "pict",
                                             "object",
                                             "listtable",
                                             "listoverridetable",
                                             "revtbl",
                                             "filetbl",
                                             "rsidtbl",
                                             "themedata",
                                             "datastore",
                                             "latentstyles",
                                             "colorschememapping",
                                             "xmlnstbl",
                                             "generator",
                                             "fldinst",
                                             "footnote",
                                             "annotation",
                                             "atnid",
                                             "atnauthor"};
    for (const QByteArrayView s : saltate)
        if (parola == s)
            return true;
    return false;
}

// A special character of its own control word; null when the word is none.
QChar CarattereSpeciale(QByteArrayView parola)
{
    // The wide spaces become ordinary ones. A word not found gives a null character, which lets
    // Parola go on to its last case.
    static const QHash<QByteArray, char16_t> simboli = {
        {"emdash", u'\u2014'},    {"endash", u'\u2013'},    {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"bullet", u'\u2022'}, {"emspace", u' '},
        {"enspace", u' '},        {"qmspace", u' '}};
    const auto trovato = simboli.constFind(parola.toByteArray());
    return trovato == simboli.cend() ? QChar() : QChar(*trovato);
}

bool Lettera(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool Cifra(char c)
{
    return c >= '0' && c <= '9';
}

int ValoreEsadecimale(char c)
{
    if (Cifra(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Lettore
{
public:
    // Only a reference is kept, so the byte array must outlive the reader.
    explicit Lettore(const QByteArray &rtf) : m_rtf(rtf) {}

    QString Leggi()
    {
        const qsizetype n = m_rtf.size();
        while (m_i < n) {
            const char c = m_rtf[m_i];
            if (c == '{') {
                // The inner group starts with a copy of the state, so groups nested in a skipped
                // one are skipped as well. Closing the group brings back the outer state, which
                // ends a skip begun inside it.
                m_pila.push_back(m_stato);
                m_fallback = 0;
                ++m_i;
            } else if (c == '}') {
                if (!m_pila.empty()) {
                    m_stato = m_pila.back();
                    m_pila.pop_back();
                }
                // A fallback does not reach past the edge of a group, so a count left over here
                // must not swallow the text that follows.
                m_fallback = 0;
                ++m_i;
            } else if (c == '\\') {
                ++m_i;
                Controllo();
            } else {
                ++m_i;
                // Other control bytes are dropped, among them the line ends of the RTF source:
                // only control words and symbols make new lines.
                if (c == '\t')
                    Testo(QStringLiteral("\t"));
                else if (uchar(c) >= 32)
                    Byte(uchar(c));
            }
        }
        return m_testo;
    }

private:
    // After a backslash: a control word or a control symbol.
    void Controllo()
    {
        const qsizetype n = m_rtf.size();
        if (m_i >= n)
            return;
        const char d = m_rtf[m_i];
        if (!Lettera(d)) {
            ++m_i;
            Simbolo(d);
            return;
        }
        const qsizetype inizio = m_i;
        while (m_i < n && Lettera(m_rtf[m_i]) && m_i - inizio < 32)
            ++m_i;
        const QByteArrayView parola = QByteArrayView(m_rtf).sliced(inizio, m_i - inizio);
        bool conNumero = false;
        qint64 numero = 0;
        bool negativo = false;
        // A minus sign belongs to the word only when a digit follows; otherwise it stays in place
        // and is read as text.
        if (m_i < n && m_rtf[m_i] == '-' && m_i + 1 < n && Cifra(m_rtf[m_i + 1])) {
            negativo = true;
            ++m_i;
        }
        const qsizetype inizioNumero = m_i;
        // At most ten digits are taken, which a qint64 holds without overflow.
        while (m_i < n && Cifra(m_rtf[m_i]) && m_i - inizioNumero < 10) {
            numero = numero * 10 + (m_rtf[m_i] - '0');
            conNumero = true;
            ++m_i;
        }
        if (negativo)
            numero = -numero;
        // One space ends the control word and is not text: "\tab x" gives a tab and "x", while a
        // second space would be kept.
        if (m_i < n && m_rtf[m_i] == ' ')
            ++m_i;
        Parola(parola, conNumero, numero);
    }

    void Simbolo(char d)
    {
        switch (d) {
        case '\'': {
            const qsizetype n = m_rtf.size();
            const int alto = m_i < n ? ValoreEsadecimale(m_rtf[m_i]) : -1;
            const int basso = m_i + 1 < n ? ValoreEsadecimale(m_rtf[m_i + 1]) : -1;
            if (alto < 0 || basso < 0) {
                // A broken escape: what there is of it is not text.
                m_i += alto >= 0 ? 1 : 0;
                return;
            }
            m_i += 2;
            // "\'e8" gives 14 * 16 + 8 = 232, which is "è" in Windows-1252.
            Byte(uchar(alto * 16 + basso));
            return;
        }
        case '*':
            // The flag is set on the current group, so it lasts until the brace that closes it.
            m_stato.salta = true;
            return;
        case '\\':
        case '{':
        case '}':
            Byte(uchar(d));
            return;
        case '~':
            Testo(QString(QChar(u'\u00A0')));
            return;
        case '_':
            Testo(QStringLiteral("-"));
            return;
        case '\r':
        case '\n':
            Testo(QStringLiteral("\r\n"));
            return;
        default: // "\-" (optional hyphen) and the rest: nothing to show
            if (m_fallback > 0)
                --m_fallback;
            return;
        }
    }

    void Parola(QByteArrayView parola, bool conNumero, qint64 numero)
    {
        // The data may contain braces and backslashes that would upset the group stack, so it is
        // jumped over unread. A length past the end simply ends the loop in Leggi.
        if (parola == "bin") {
            // Binary data of the given length follows: never text.
            m_i += conNumero && numero > 0 ? qsizetype(numero) : 0;
            return;
        }
        if (DestinazioneSaltata(parola)) {
            m_stato.salta = true;
            return;
        }
        if (parola == "uc") {
            m_stato.uc = conNumero && numero >= 0 ? int(numero) : 1;
            return;
        }
        if (parola == "u" && conNumero) {
            const int codice = int(numero < 0 ? numero + 65536 : numero);
            if (m_fallback > 0)
                --m_fallback;
            else if (!m_stato.salta && codice >= 0 && codice <= 0xFFFF)
                m_testo += QChar(char16_t(codice));
            m_fallback = m_stato.uc;
            return;
        }
        // A table row comes out as cells each followed by a tab, then a new line: "a\cell
        // b\cell\row" gives "a", tab, "b", tab, CR LF.
        if (parola == "par" || parola == "line" || parola == "page" || parola == "sect" || parola == "row")
            Testo(QStringLiteral("\r\n"));
        else if (parola == "tab" || parola == "cell")
            Testo(QStringLiteral("\t"));
        else if (const QChar s = CarattereSpeciale(parola); !s.isNull())
            Testo(QString(s));
        else if (m_fallback > 0)
            --m_fallback;
    }

    void Byte(uchar b)
    {
        if (b < 128)
            Testo(QString(QChar(char16_t(b))));
        else
            Testo(QString(Codifiche::carattereWindows1252(b)));
    }

    // Text of the document, unless it is in a skipped group or a fallback.
    void Testo(const QString &t)
    {
        // Comes before the skip test, so fallback characters are counted in skipped groups too.
        // Each call uses up one, whatever the length of its text.
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        if (!m_stato.salta)
            m_testo += t;
    }

    const QByteArray &m_rtf;
    qsizetype m_i = 0;
    Stato m_stato;
    std::vector<Stato> m_pila;
    int m_fallback = 0;
    QString m_testo;
};

} // namespace

QString TestoSemplice(const QByteArray &rtf)
{
    return Lettore(rtf).Leggi();
}

} // namespace LetturaRtf
