/*
 * Builds the texts that tell a page about the view and the session, and puts session values into
 * other texts. Messages take the form of a prefix, a name, a colon and a value; names starting
 * with "tq" are answered from the view state, the others through the reader function passed in.
 * Placeholders go one of two ways: Segnaposti swaps them for numbered parameters and keeps the
 * values aside, while SostituisciValoriSessione writes the values straight into the text.
 */
#include "framework/MacroPagina.h"

#include "common/Errore.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"

namespace MacroPagina {

LettoreSessione LettoreValoriSessione()
{
    // The key is tested before it is read, so a missing one raises this error instead of reaching
    // the read.
    return [](const QString &chiave) {
        if (!mDittaInLinea::EsisteValoreSessione(chiave))
            throw Errore(CodiciErrore::ArgomentoNonValido,
                         QStringLiteral("Il valore di sessione \"%1\" non esiste.").arg(chiave),
                         QStringLiteral("ValoriSessione"));
        return mDittaInLinea::ValoriSessione(chiave);
    };
}

QString TestoValore(const QVariant &valore)
{
    return tqGestioneStringhe::TestoDaValore(valore);
}

namespace {

// PaginaMenu compares macro values with exactly "True", so these words must not be translated.
QString testoBooleano(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// The decimal number at the start of the text (no digits: 0).
int numeroIniziale(const QString &testo)
{
    int n = 0;
    for (const QChar c : testo) {
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong number; the limit of 127 keeps only 0 to 9.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        n = n * 10 + (c.unicode() - '0');
        // Stops long digit runs before the int can overflow; a number this large matches no card,
        // since card indexes are quint8.
        if (n > 100000)
            break;
    }
    return n;
}

} // namespace

QString MessaggioMacro(const QString &nome, const StatoVista &stato, const LettoreSessione &sessione)
{
    const QString inizio = QStringLiteral("macro") + nome + QLatin1Char(':');
    // Tested before the underscore, so a name starting with "tq" never reaches the session reader,
    // even when it holds a "_".
    if (nome.startsWith(QLatin1String("tq"))) {
        bool vero = false;
        if (nome.startsWith(QLatin1String("tqInput"))) {
            const int n = numeroIniziale(nome.mid(7));
            // Names count cards from 1 and the state from 0: "tqInput3" is true when Visualizza is
            // 2 and SchedaInput is 2.
            vero = stato.Visualizza == 2 && n > 0 && stato.SchedaInput == n - 1;
        } else if (nome.startsWith(QLatin1String("tqStampa"))) {
            const int n = numeroIniziale(nome.mid(8));
            vero = stato.Visualizza == 4 && n > 0 && stato.SchedaStampa == n - 1;
        } else if (nome == QLatin1String("tqElenco")) {
            vero = stato.Visualizza == 3;
        }
        return inizio + testoBooleano(vero);
    }
    // Only the first underscore splits: "Tipo_A_B" compares the value of "Tipo" with "A_B", case
    // included.
    const int trattino = int(nome.indexOf(QLatin1Char('_')));
    if (trattino >= 0) {
        const QString valore = TestoValore(sessione(nome.left(trattino)));
        return inizio + testoBooleano(valore == nome.mid(trattino + 1));
    }
    return inizio + TestoValore(sessione(nome));
}

QString MessaggioVariabile(const QString &nome, const LettoreSessione &sessione)
{
    return QStringLiteral("var") + nome + QLatin1Char(':') + TestoValore(sessione(nome));
}

QStringList Messaggi(const QStringList &macro, const QStringList &variabili, const StatoVista &stato,
                     const LettoreSessione &sessione)
{
    QStringList r;
    for (const QString &m : macro)
        r << MessaggioMacro(m, stato, sessione);
    for (const QString &v : variabili)
        r << MessaggioVariabile(v, sessione);
    return r;
}

Segnaposti::Segnaposti(LettoreSessione sessione, int primoNumero)
    : m_sessione(std::move(sessione)), m_primo(primoNumero)
{
}

// Keys and values stay in the object between calls, so several texts share one numbering. Starting
// from 1, "a=[X] AND b=[x]" becomes "a=?1 AND b=?1" with one stored value. If an error is raised
// midway, the parameters already added by the same text remain.
QString Segnaposti::Sostituisci(const QString &testo, QChar apertura, QChar chiusura)
{
    QString r;
    r.reserve(testo.size());
    qsizetype i = 0;
    while (i < testo.size()) {
        const qsizetype a = testo.indexOf(apertura, i);
        if (a < 0) {
            r += QStringView(testo).mid(i);
            break;
        }
        // Searching from a + 1 lets the opening and closing marks be the same character.
        const qsizetype c = testo.indexOf(chiusura, a + 1);
        if (c < 0)
            throw Errore(CodiciErrore::ArgomentoNonValido,
                         QStringLiteral("Segnaposto senza \"%1\" di chiusura in: %2").arg(chiusura).arg(testo),
                         QStringLiteral("Segnaposti"));
        const QString chiave = testo.mid(a + 1, c - a - 1);
        const QString chiaveMinuscola = chiave.toLower();
        int indice = int(m_chiavi.indexOf(chiaveMinuscola));
        if (indice < 0) {
            // Read before either list grows: if the reader throws, m_chiavi and m_parametri still
            // have equal lengths, which the shared index depends on.
            const QVariant valore = m_sessione(chiave);
            m_chiavi << chiaveMinuscola;
            m_parametri << valore;
            indice = int(m_chiavi.size()) - 1;
        }
        r += QStringView(testo).mid(i, a - i);
        r += QLatin1Char('?') + QString::number(m_primo + indice);
        i = c + 1;
    }
    return r;
}

QString SostituisciValoriSessione(const QString &testo, const LettoreSessione &sessione)
{
    QString r;
    qsizetype i = 0;
    while (i < testo.size()) {
        const qsizetype a = testo.indexOf(QLatin1Char('['), i);
        if (a < 0) {
            r += QStringView(testo).mid(i);
            break;
        }
        const qsizetype c = testo.indexOf(QLatin1Char(']'), a + 1);
        if (c < 0)
            throw Errore(CodiciErrore::ArgomentoNonValido,
                         QStringLiteral("Segnaposto senza \"]\" di chiusura in: %1").arg(testo),
                         QStringLiteral("SostituisciValoriSessione"));
        r += QStringView(testo).mid(i, a - i);
        r += TestoValore(sessione(testo.mid(a + 1, c - a - 1)));
        // The scan resumes in the source text, so brackets inside an inserted value are not
        // replaced in turn.
        i = c + 1;
    }
    return r;
}

bool InserimentoContinuo(bool lNuovoInserimento, bool lDisabilitaAutoIns)
{
    return lNuovoInserimento && !lDisabilitaAutoIns;
}

} // namespace MacroPagina
