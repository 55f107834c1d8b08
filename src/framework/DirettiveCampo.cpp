/*
 * Runs the lookups that a field carries as a list of items. The builders write the list, Leggi
 * turns it into a Direttiva, and two runners act on it: EseguiDirettiva for a window's field with
 * its own label, EseguiDirettivaCella for a grid cell. When the value has changed, both bind it to
 * SQL as parameters, through LegaValori or ricercaCliente, read the first row through apri, show
 * its description and at times write the found code back into the field. The named connection must
 * already be open. An Errore that reaches a runner ends in a message and a refused value.
 */
#include "framework/DirettiveCampo.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "framework/MacroPagina.h"
#include "framework/cDato.h"

#include <QLabel>
#include <QPointer>

#include <exception>
#include <memory>
#include <optional>

using namespace tqGestioneTabelle;

namespace DirettiveCampo {

namespace {

const QString SegnapostoValore = QStringLiteral("@VALORE");

// ---- Binding of the values --------------------------------------------------

// A value of digits only, outside quotes, reads as the number it spells.
QVariant valoreNudo(const QString &valore)
{
    // Eighteen digits fit in a 64-bit integer whatever they are; a longer run stays text. The text
    // 00012 is bound as the number 12, so leading zeros do not count in the comparison.
    if (!valore.isEmpty() && valore.size() <= 18 && tqGestioneStringhe::SoloCifre(valore))
        return valore.toLongLong();
    return valore;
}

// Doubles the single quotes so that the text stays one SQL literal: dell'anno becomes
// 'dell''anno'. It serves the query's own words around a placeholder; the value typed is bound as
// a parameter instead.
QString letterale(const QString &testo)
{
    QString t = testo;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// ---- The rows of a query ------------------------------------------------------

// The first row of a query run on a named connection: empty when the query
// gives no rows. Throws Errore when it cannot run.
std::unique_ptr<Recordset> apri(const QString &connessione, const QueryLegata &q)
{
    std::shared_ptr<Connessione> c = ConnessioneCondivisa(connessione);
    if (!c)
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("La connessione \"%1\" non è aperta.").arg(connessione));
    auto rs = std::make_unique<Recordset>(c, q.sql, q.parametri, adOpenStatic, adLockReadOnly);
    if (rs->RecordCount() == 0)
        return nullptr;
    rs->MoveFirst();
    return rs;
}

QString testoCampo(const Recordset &rs, const QString &campo)
{
    // A null column reads as empty text, so it clears the description rather than failing.
    const QVariant v = rs.Valore(campo);
    return v.isNull() ? QString() : tqGestioneStringhe::TestoDaValore(v);
}

// ---- Messages -------------------------------------------------------------------

QString nomeCampo(const cDato &dato)
{
    return dato.Etichetta();
}

void segnalaInesistente(const cDato &dato, const QString &titolo)
{
    tqSistema::Messaggio(nomeCampo(dato) + QStringLiteral(" inesistente!"), tqSistema::vbExclamation, titolo);
}

void segnalaErrore(const cDato &dato, const QString &titolo, const Errore &e)
{
    // A field without a caption is called "il dato", so that the sentence still reads whole.
    const QString campo = nomeCampo(dato).isEmpty() ? QStringLiteral("il dato") : nomeCampo(dato);
    tqSistema::Messaggio(
        QStringLiteral("Impossibile verificare %1.\nErrore %2 %3").arg(campo).arg(e.Numero()).arg(e.Descrizione()),
        tqSistema::vbCritical, titolo);
}

// ---- The description label -----------------------------------------------------

QLabel *etichettaDi(const QVariant &voce, const cDato &dato)
{
    // The item is either a label pointer, as Etichetta() stores it, or an objectName.
    if (voce.canConvert<QObject *>())
        if (auto *l = qobject_cast<QLabel *>(voce.value<QObject *>()))
            return l;
    if (voce.typeId() == QMetaType::QString) {
        const QString nome = voce.toString();
        // A name is searched from the top window of the field's control, so a field with no
        // control bound gets no label. The helpers below accept nullptr and do nothing.
        QWidget *c = dato.ControlloAssociato();
        if (!nome.isEmpty() && c)
            return c->window()->findChild<QLabel *>(nome);
    }
    return nullptr;
}

// A label placed by a layout: its width is the room the layout gives it for
// its present text, not a width it was designed with.
bool inLayout(const QLabel *l)
{
    return l->testAttribute(Qt::WA_LaidOut);
}

// Step 1: the label empty, hidden, grey, sized to its text; its designed
// width kept in its Tag the first time. The designed width is the label's
// maximum width when the window set one, else the width it was placed
// with; a label in a layout without a maximum width has none: the layout's
// room is its limit, and a long description never widens the layout.
void azzeraEtichetta(QLabel *l)
{
    if (!l)
        return;
    // Kept once, because finisciEtichetta later resizes the label to its text and width() then no
    // longer tells the room it was designed with. A Tag that already holds something is left
    // alone.
    if (l->property("Tag").toString().isEmpty()) {
        if (l->maximumWidth() < QWIDGETSIZE_MAX)
            l->setProperty("Tag", l->maximumWidth());
        else if (!inLayout(l))
            l->setProperty("Tag", l->width());
    }
    // With a minimum width of 0 a layout falls back on the label's minimum size hint, which
    // follows the text; 1 lets it shrink the label below that.
    if (inLayout(l) && l->minimumWidth() == 0)
        l->setMinimumWidth(1);
    // The descriptions are data: with Qt's automatic format, one that looks like markup would be
    // rendered instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->clear();
    l->setVisible(false);
    l->setFrameShape(QFrame::NoFrame);
    // Without this the label would not paint the Window colour set below, nor the one inesistente
    // sets.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, ColoreDescrizione());
    l->setPalette(p);
}

void descrizione(QLabel *l, const QString &testo)
{
    if (l)
        l->setText(testo);
}

void inesistente(QLabel *l, const cDato &dato)
{
    if (!l)
        return;
    l->setText(QStringLiteral("**** ") + nomeCampo(dato) + QStringLiteral(" inesistente! ****"));
    // The colour lasts until the next azzeraEtichetta, which puts the usual one back before each
    // lookup.
    QPalette p = l->palette();
    p.setColor(QPalette::Window, ColoreInesistente());
    l->setPalette(p);
}

// Step 9: a long description is cut at the designed width; the whole text
// is the tooltip.
void finisciEtichetta(QLabel *l)
{
    if (!l)
        return;
    // With a designed width of 200, a text 350 wide leaves the label at 200 and a text 80 wide
    // shrinks it to 80. In a layout just the maximum is set, and the layout chooses the width.
    bool ok = false;
    const int progettata = l->property("Tag").toInt(&ok);
    const int testo = l->sizeHint().width();
    if (ok && progettata > 0) {
        l->setMaximumWidth(progettata);
        if (!inLayout(l))
            l->resize(qMin(testo, progettata), l->height());
    } else if (!inLayout(l)) {
        l->resize(testo, l->height());
    }
    l->setToolTip(l->text());
}

// ---- The customer words ------------------------------------------------------------

enum class TipoCliente { PartitaIva, Codice, Chiave };

// What a typed customer text was taken for: the query to run and how the code found goes back into
// the field.
struct RicercaCliente
{
    std::optional<QueryLegata> query; // none: nothing can match
    TipoCliente tipo = TipoCliente::Chiave;
    // The C or F typed before the code, empty when there was none; codiceCliente puts it back in
    // front.
    QString prefisso;
};

// Tries the forms in order, and the first that fits decides: VAT number, plain code, C or F
// account (with conto), search key. With six digits allowed, 123 looks for code 123; C123 with
// conto looks for 123 and keeps the C; 1234567 is too long for a code and goes on to the key. A
// form that finds no row is not followed by a second try as another.
RicercaCliente ricercaCliente(const QString &v, bool conto, int cifreCodice)
{
    const QString select = QStringLiteral("SELECT Codice, RagioneSociale FROM Rubrica WHERE ");
    // Several customers may share a VAT number or the beginning of a key; the lowest code is then
    // the one taken.
    const QString ordine = QStringLiteral(" ORDER BY Codice LIMIT 1");
    RicercaCliente r;
    if (EPartitaIva(v)) {
        r.tipo = TipoCliente::PartitaIva;
        r.query = QueryLegata{select + QStringLiteral("PartitaIva = ?") + ordine, {v}};
        return r;
    }
    if (tqGestioneStringhe::SoloCifre(v) && v.size() <= cifreCodice) {
        r.tipo = TipoCliente::Codice;
        r.query = QueryLegata{select + QStringLiteral("Codice = ?") + ordine, {valoreNudo(v)}};
        return r;
    }
    if (conto && v.size() > 1 && (v.at(0) == QLatin1Char('C') || v.at(0) == QLatin1Char('F')) &&
        tqGestioneStringhe::SoloCifre(v.mid(1))) {
        r.tipo = TipoCliente::Codice;
        r.prefisso = v.left(1);
        r.query = QueryLegata{select + QStringLiteral("Codice = ?") + ordine, {valoreNudo(v.mid(1))}};
        return r;
    }
    r.tipo = TipoCliente::Chiave;
    // The query compares as many leading characters of ChiaveRicerca as the key has, so a partial
    // name finds the customer. Unlike LIKE, this gives % and _ no special meaning.
    const QString chiave = tqGestioneStringhe::NormalizzaTesto(v, true);
    // A text without letters or digits has no key: no customer is meant by it.
    if (!chiave.isEmpty())
        r.query = QueryLegata{select + QStringLiteral("substr(ChiaveRicerca, 1, ?) = ? COLLATE NOCASE") + ordine,
                              {chiave.size(), chiave}};
    return r;
}

// The customer found: the name, and the code written back as the word says.
QString codiceCliente(const Recordset &rs, const RicercaCliente &r, bool *riscrivi)
{
    const QVariant codice = rs.Valore(QStringLiteral("Codice"));
    *riscrivi = false;
    // The number is padded to at least five places: C123 that finds code 123 is written back as
    // C00123.
    if (!r.prefisso.isEmpty()) {
        *riscrivi = true;
        return r.prefisso + QStringLiteral("%1").arg(codice.toLongLong(), 5, 10, QLatin1Char('0'));
    }
    // Found by VAT number or key, the field still holds that text and must receive the code.
    if (r.tipo != TipoCliente::Codice) {
        *riscrivi = true;
        return tqGestioneStringhe::TestoDaValore(codice);
    }
    // A plain code already stands in the field as typed, so riscrivi stays false and the empty
    // result is not used.
    return QString();
}

// ---- The code words ------------------------------------------------------------------

struct EsitoCodice
{
    std::unique_ptr<Recordset> rs; // the first row, nullptr when none
    bool alternativa = false;      // found through the alternative key
};

// VerificaCodice and VerificaCodiceAlternativo: the alternative key first
// (silently: without a row, the main query as the host gave it), then the
// main query, whose failure reaches the caller.
EsitoCodice cercaCodice(const Direttiva &d, const QString &v, const LettoreSessione &sessione)
{
    QueryLegata principale;
    bool alternativa = false;
    if (d.alternativa) {
        // An error here counts the same as no row: the host's main query then decides.
        try {
            const auto rs = apri(d.connessione, LegaValori(d.queryAlternativa, v, sessione));
            if (rs) {
                principale.sql = QStringLiteral("SELECT ") + d.campoCodice + QStringLiteral(", ") + d.campo +
                                 QStringLiteral(" FROM ") + d.tabella + QStringLiteral(" WHERE ID = ?");
                // The alternative query must give the ID as its first column, which is read by
                // position whatever its name. The main query is then rebuilt to read the code and
                // the description of that one record.
                principale.parametri = {rs->Valore(rs->Posizione(), 0)};
                alternativa = true;
            }
        } catch (const Errore &) {
        }
    }
    if (!alternativa)
        principale = LegaValori(d.query, v, sessione);
    EsitoCodice e;
    e.rs = apri(d.connessione, principale);
    // Stays false when the rebuilt query finds no row, so a caller writes the code back just when
    // there is a row to take it from.
    e.alternativa = alternativa && e.rs;
    return e;
}

QString testoValore(const cDato &dato)
{
    // Null becomes empty text, and blanks around the value are dropped before it is classified or
    // bound.
    const QVariant v = dato.Valore();
    return v.isNull() ? QString() : tqGestioneStringhe::TestoDaValore(v).trimmed();
}

} // namespace

// ---- Public -------------------------------------------------------------------------

QVariant Etichetta(QLabel *etichetta)
{
    // Stored as a QObject pointer because etichettaDi asks the item for that type. The list does
    // not own the label.
    return QVariant::fromValue<QObject *>(etichetta);
}

QVariantList DecodificaRubrica(const QString &connessione, const EtichettaCampo &etichetta, bool conto)
{
    // With no query in the list, the label is the third item here, while in the code words it is
    // the fourth. Leggi reads by position, so the builders and its Voce must change together.
    return {conto ? QStringLiteral("DecodificaRubricaConto") : QStringLiteral("DecodificaRubrica"), connessione,
            etichetta.voce};
}

QVariantList VerificaRubrica(const QString &connessione, const EtichettaCampo &etichetta, bool conto)
{
    return {conto ? QStringLiteral("VerificaRubricaConto") : QStringLiteral("VerificaRubrica"), connessione,
            etichetta.voce};
}

namespace {

QVariantList parolaCodice(const QString &parola, const QString &connessione, const QString &query,
                          const EtichettaCampo &etichetta, const QString &campo,
                          const std::optional<QString> &seNonTrovato)
{
    QVariantList d{parola, connessione, query, etichetta.voce, campo};
    // Added just when given, so the list has five items or six, and Leggi tells the two apart by
    // the size. An empty text that was given is therefore not the same as none.
    if (seNonTrovato)
        d << *seNonTrovato;
    return d;
}

} // namespace

QVariantList DecodificaCodice(const QString &connessione, const QString &query, const EtichettaCampo &etichetta,
                              const QString &campo, const std::optional<QString> &seNonTrovato)
{
    return parolaCodice(QStringLiteral("DecodificaCodice"), connessione, query, etichetta, campo, seNonTrovato);
}

QVariantList VerificaCodice(const QString &connessione, const QString &query, const EtichettaCampo &etichetta,
                            const QString &campo, const std::optional<QString> &seNonTrovato)
{
    return parolaCodice(QStringLiteral("VerificaCodice"), connessione, query, etichetta, campo, seNonTrovato);
}

QVariantList VerificaCodiceAlternativo(const QString &connessione, const QString &query,
                                       const EtichettaCampo &etichetta, const QString &campo,
                                       const QString &queryAlternativa, const QString &tabella,
                                       const QString &campoCodice)
{
    // Eight items, the sixth being the alternative query; this word has no place for a text to
    // show when the value is not found.
    return {QStringLiteral("VerificaCodiceAlternativo"),
            connessione,
            query,
            etichetta.voce,
            campo,
            queryAlternativa,
            tabella,
            campoCodice};
}

QVariantList CodiceEsistente(const QString &connessione, const QString &query)
{
    return {QStringLiteral("CodiceEsistente"), connessione, query};
}

Direttiva Leggi(const QVariantList &direttiva)
{
    // The items where the builders put them.
    enum Voce {
        VoceParola,
        VoceConnessione,
        VoceQuery,
        VoceEtichettaCodice,
        VoceCampo,
        VoceSeNonTrovato,
        VoceTabella,
        VoceCampoCodice
    };
    // Two positions have a second meaning, which depends on the word: the third item is the label
    // of the customer words, the sixth the alternative query.
    constexpr int VoceEtichettaRubrica = VoceQuery;
    constexpr int VoceQueryAlternativa = VoceSeNonTrovato;
    // value() gives an invalid QVariant past the end, so a list that is too short reads as empty
    // texts instead of failing.
    const auto testo = [&direttiva](int i) { return direttiva.value(i).toString(); };

    Direttiva d;
    d.parola = testo(VoceParola);
    const QString &p = d.parola;
    if (p == QLatin1String("DecodificaRubrica") || p == QLatin1String("DecodificaRubricaConto") ||
        p == QLatin1String("VerificaRubrica") || p == QLatin1String("VerificaRubricaConto")) {
        d.tipo = Direttiva::Tipo::Rubrica;
        // The four customer words differ in two switches: the beginning tells whether an unknown
        // customer is refused with a message, the ending whether C and F accounts are understood.
        d.verifica = p.startsWith(QLatin1String("Verifica"));
        d.conto = p.endsWith(QLatin1String("Conto"));
    } else if (p == QLatin1String("DecodificaCodice")) {
        d.tipo = Direttiva::Tipo::DecodificaCodice;
    } else if (p == QLatin1String("VerificaCodice") || p == QLatin1String("VerificaCodiceAlternativo")) {
        d.tipo = Direttiva::Tipo::VerificaCodice;
        d.alternativa = p == QLatin1String("VerificaCodiceAlternativo");
    } else if (p == QLatin1String("CodiceEsistente")) {
        d.tipo = Direttiva::Tipo::CodiceEsistente;
    } else {
        return d;
    }
    d.connessione = testo(VoceConnessione);
    switch (d.tipo) {
    case Direttiva::Tipo::Rubrica:
        d.etichetta = direttiva.value(VoceEtichettaRubrica);
        break;
    case Direttiva::Tipo::CodiceEsistente:
        d.query = testo(VoceQuery);
        break;
    default:
        d.query = testo(VoceQuery);
        d.etichetta = direttiva.value(VoceEtichettaCodice);
        d.campo = testo(VoceCampo);
        // The sixth item, in a list of six, is the line grid's text for a value not found.
        if (direttiva.size() == VoceSeNonTrovato + 1)
            d.seNonTrovato = testo(VoceSeNonTrovato);
        // These lists have eight items, so the size test above has left seNonTrovato unset and the
        // sixth item is read as the query.
        if (d.alternativa) {
            d.queryAlternativa = testo(VoceQueryAlternativa);
            d.tabella = testo(VoceTabella);
            d.campoCodice = testo(VoceCampoCodice);
        }
        break;
    }
    return d;
}

// Eleven digits, the last a check digit. The digits in even places are doubled, less 9 when above
// 9, and added to the others. For 12345678903 the odd places give 1+3+5+7+9 = 25, the even ones
// 4+8+3+7+0 = 22, in all 47; 10 - 7 = 3 matches the last digit.
bool EPartitaIva(const QString &testo)
{
    if (testo.size() != 11 || !tqGestioneStringhe::SoloCifre(testo))
        return false;
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int cifra = testo.at(i).unicode() - '0';
        if (i % 2 == 1) {
            cifra *= 2;
            if (cifra > 9)
                cifra -= 9;
        }
        somma += cifra;
    }
    // The outer remainder serves a sum that ends in 0, where 10 - 0 must count as check digit 0.
    return (10 - somma % 10) % 10 == testo.at(10).unicode() - '0';
}

// Copies the SQL from left to right, putting ? for each placeholder and adding its value to the
// list in the same step, so that the order of both agrees. With the value 12, "Codice = @VALORE"
// becomes "Codice = ?" with the number 12. What is bound is not scanned again: a value that itself
// contains @VALORE or a bracket stays plain data.
QueryLegata LegaValori(const QString &sql, const QString &valore, const LettoreSessione &sessione)
{
    QueryLegata q;
    const qsizetype n = sql.size();

    // A placeholder at position i: its length and value (as bound outside
    // quotes); 0 when none starts there.
    const auto segnaposto = [&](qsizetype i, QVariant *v, QString *testo) -> qsizetype {
        if (sql.mid(i, SegnapostoValore.size()) == SegnapostoValore) {
            *v = valoreNudo(valore);
            *testo = valore;
            return SegnapostoValore.size();
        }
        // Brackets are placeholders just when a session reader is given; otherwise they are copied
        // as part of the SQL.
        if (sessione && sql.at(i) == QLatin1Char('[')) {
            const qsizetype chiusa = sql.indexOf(QLatin1Char(']'), i + 1);
            if (chiusa < 0)
                throw Errore(CodiciErrore::ArgomentoNonValido,
                             QStringLiteral("Segnaposto senza \"]\" nella direttiva: %1").arg(sql));
            const QVariant s = sessione(sql.mid(i + 1, chiusa - i - 1));
            *v = s;
            *testo = tqGestioneStringhe::TestoDaValore(s);
            return chiusa - i + 1;
        }
        return 0;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Within quotes a ? would be plain text, so the literal is split around the placeholder:
        // 'A@VALORE%' becomes ('A' || ? || '%'). The value is bound as text here, so 0012 keeps
        // its zeros.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text: kept as written, unless a placeholder is inside.
            struct Pezzo
            {
                bool valore;
                QString testo;
            };
            std::vector<Pezzo> pezzi{{false, QString()}};
            bool conSegnaposti = false;
            qsizetype j = i + 1;
            bool chiuso = false;
            while (j < n) {
                const QChar d = sql.at(j);
                if (d == c) {
                    // A doubled quote stands for one character of the text and does not close it.
                    // The piece holds it once; letterale doubles single quotes again when the
                    // piece is written out.
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        pezzi.back().testo += c;
                        j += 2;
                        continue;
                    }
                    chiuso = true;
                    ++j;
                    break;
                }
                QVariant v;
                QString testo;
                if (const qsizetype lunghezza = segnaposto(j, &v, &testo)) {
                    pezzi.push_back({true, testo});
                    pezzi.push_back({false, QString()});
                    conSegnaposti = true;
                    j += lunghezza;
                    continue;
                }
                pezzi.back().testo += d;
                ++j;
            }
            // Copied from the source and not from the pieces, so doubled quotes stay doubled. A
            // text whose closing quote is missing takes this way too.
            if (!conSegnaposti || !chiuso) {
                q.sql += sql.mid(i, j - i);
            } else {
                // Empty pieces are left out: '@VALORE' alone gives a single part and becomes a
                // bare ?, with no brackets or joining. The pieces go out as single-quoted literals
                // even when the source used double quotes.
                QStringList parti;
                for (const Pezzo &p : pezzi) {
                    if (p.valore) {
                        parti << QStringLiteral("?");
                        q.parametri << p.testo;
                    } else if (!p.testo.isEmpty()) {
                        parti << letterale(p.testo);
                    }
                }
                q.sql += parti.size() == 1 ? parti.first()
                                           : QLatin1Char('(') + parti.join(QStringLiteral(" || ")) + QLatin1Char(')');
            }
            // Goes on after the closing quote, so the quoted text is not scanned a second time.
            i = j;
            continue;
        }
        QVariant v;
        QString testo;
        if (const qsizetype lunghezza = segnaposto(i, &v, &testo)) {
            q.sql += QLatin1Char('?');
            q.parametri << v;
            i += lunghezza;
            continue;
        }
        q.sql += c;
        ++i;
    }
    return q;
}

qint32 EseguiDirettiva(const QVariantList &direttiva, cDato &dato, const ContestoFrame &contesto)
{
    using Tipo = Direttiva::Tipo;
    const Direttiva d = Leggi(direttiva);
    if (d.tipo == Tipo::Sconosciuta)
        return Passa;
    const bool esistente = d.tipo == Tipo::CodiceEsistente;

    QLabel *etichetta = nullptr;
    if (!esistente) {
        // The label is reset before the value is looked at, so an unchanged value leaves it empty
        // and hidden. CodiceEsistente uses no label.
        etichetta = etichettaDi(d.etichetta, dato);
        azzeraEtichetta(etichetta);
    }
    // A message box runs its own event loop, in which the window and its label may be destroyed;
    // the guard then turns null and fine leaves the label alone.
    const QPointer<QLabel> guardia(etichetta);
    // The exits after the reset pass through here when the word has a label, so that its size and
    // tooltip match the text last set, whatever the outcome.
    const auto fine = [&](qint32 esito) {
        if (guardia)
            finisciEtichetta(guardia);
        return esito;
    };
    if (!dato.ValoreVariato())
        return esistente ? Passa : fine(Passa);
    if (etichetta)
        etichetta->setVisible(true);

    const QString v = testoValore(dato);
    try {
        if (d.tipo == Tipo::Rubrica) {
            // Up to six digits count as a code here, five in a grid cell: 123456 is searched as a
            // code in a field and as a key in a cell.
            const RicercaCliente r = ricercaCliente(v, d.conto, 6);
            const auto rs = r.query ? apri(d.connessione, *r.query) : nullptr;
            if (rs) {
                descrizione(etichetta, testoCampo(*rs, QStringLiteral("RagioneSociale")));
                bool riscrivi = false;
                const QString codice = codiceCliente(*rs, r, &riscrivi);
                if (riscrivi)
                    (void)dato.Valore(codice);
                return fine(Passa);
            }
            inesistente(etichetta, dato);
            if (d.verifica) {
                segnalaInesistente(dato, contesto.titolo);
                return fine(Rifiuta);
            }
            // When decoding, an unknown code passes with the warning in the label. A name or VAT
            // number without a match is refused, since the field would keep a text that is no
            // code.
            return fine(r.tipo == TipoCliente::Codice ? Passa : Rifiuta);
        }
        if (d.tipo == Tipo::DecodificaCodice) {
            // Decoding does not judge the code: a missing row just shows the warning, and the
            // value passes.
            const auto rs = apri(d.connessione, LegaValori(d.query, v));
            if (rs)
                descrizione(etichetta, testoCampo(*rs, d.campo));
            else
                inesistente(etichetta, dato);
            return fine(Passa);
        }
        if (d.tipo == Tipo::VerificaCodice) {
            const EsitoCodice e = cercaCodice(d, v, MacroPagina::LettoreValoriSessione());
            if (e.rs) {
                // The user typed the alternative key, so the field receives the record's main code
                // in its place.
                if (e.alternativa)
                    (void)dato.Valore(testoCampo(*e.rs, d.campoCodice));
                descrizione(etichetta, testoCampo(*e.rs, d.campo));
                return fine(Passa);
            }
            inesistente(etichetta, dato);
            segnalaInesistente(dato, contesto.titolo);
            return fine(Rifiuta);
        }
        // CodiceEsistente.
        const auto rs = apri(d.connessione, LegaValori(d.query, v));
        // No row, or below an Id that is null or 0, means there is no record to open, and the code
        // passes as a new one.
        if (!rs)
            return Passa;
        const QVariant id = rs->Valore(QStringLiteral("Id"));
        const qint32 nId = id.isNull() ? 0 : id.toInt();
        if (nId == 0)
            return Passa;
        // The code is already in use, so the outcome is Interrompi whatever the answer. Yes also
        // opens the existing record, if the window supplied apriRecord.
        if (tqSistema::Messaggio(nomeCampo(dato) + QStringLiteral(" esistente. Vuoi modificarlo?"),
                                 tqSistema::vbYesNo + tqSistema::vbQuestion, contesto.titolo) == tqSistema::vbYes &&
            contesto.apriRecord)
            contesto.apriRecord(nId);
        return Interrompi;
    } catch (const Errore &e) {
        // A query that cannot run never lets the value pass.
        segnalaErrore(dato, contesto.titolo, e);
        // Refused in both cases; the difference is just that CodiceEsistente has no label to
        // finish.
        return esistente ? Rifiuta : fine(Rifiuta);
    }
}

// The grid's counterpart of EseguiDirettiva: true accepts the cell, false refuses it. The label is
// neither reset nor resized or coloured here, so its former text stays until a lookup writes a new
// one.
bool EseguiDirettivaCella(cDato &dato, QLabel *etichettaGriglia)
{
    using Tipo = Direttiva::Tipo;
    const QVariantList direttiva = dato.Direttiva();
    if (direttiva.isEmpty())
        return true;
    const Direttiva d = Leggi(direttiva);
    // The grid knows the customer words of decoding only.
    const bool cliente = d.tipo == Tipo::Rubrica && !d.verifica;
    // Comes before the test for a changed value, so a word the grid does not know is refused even
    // when the cell was not touched.
    if (!cliente && d.tipo != Tipo::DecodificaCodice && d.tipo != Tipo::VerificaCodice)
        return false;
    if (!dato.ValoreVariato())
        return true;

    const QString v = testoValore(dato);
    // Covers both a grid without a label and a label destroyed while the lookup runs; scrivi then
    // does nothing.
    const QPointer<QLabel> etichetta(etichettaGriglia);
    const auto scrivi = [&etichetta](const QString &testo) {
        if (etichetta)
            etichetta->setText(testo);
    };
    try {
        if (cliente) {
            const RicercaCliente r = ricercaCliente(v, d.conto, 5);
            const auto rs = r.query ? apri(d.connessione, *r.query) : nullptr;
            // An unknown code is accepted and the label keeps its text; a name or VAT number
            // without a match is refused, with no message from here.
            if (!rs)
                return r.tipo == TipoCliente::Codice;
            scrivi(testoCampo(*rs, QStringLiteral("RagioneSociale")));
            bool riscrivi = false;
            const QString codice = codiceCliente(*rs, r, &riscrivi);
            if (riscrivi)
                (void)dato.Valore(codice);
            return true;
        }
        if (d.tipo == Tipo::DecodificaCodice) {
            const auto rs = apri(d.connessione, LegaValori(d.query, v));
            // A missing row does not refuse the cell. The label changes just when the directive
            // carries a text for that case.
            if (rs)
                scrivi(testoCampo(*rs, d.campo));
            else if (d.seNonTrovato)
                scrivi(*d.seNonTrovato);
            return true;
        }
        const EsitoCodice e = cercaCodice(d, v, MacroPagina::LettoreValoriSessione());
        if (e.rs) {
            if (e.alternativa)
                (void)dato.Valore(testoCampo(*e.rs, d.campoCodice));
            scrivi(testoCampo(*e.rs, d.campo));
            return true;
        }
        // A text for the missing value, even an empty one, makes the cell acceptable; without it
        // the user is told and the cell is refused. Lists built by VerificaCodiceAlternativo carry
        // no such text, so they end in the refusal.
        if (d.seNonTrovato) {
            scrivi(*d.seNonTrovato);
            return true;
        }
        // The title is empty because a cell has no ContestoFrame to take one from.
        segnalaInesistente(dato, QString());
        return false;
    } catch (const Errore &e) {
        segnalaErrore(dato, QString(), e);
        return false;
    }
}

} // namespace DirettiveCampo
