/*
 * Turns the flows of a client number into two outputs: a small XML text for the company side and a
 * printed list saved as PDF. For the first, the caller passes the text from TestoDatiCF to
 * ScriviDatiCF. For the second, LeggiElenco reads and sorts the rows and StampaElencoDelega prints
 * them in that order, taking neighbouring rows with the same identifier as one company. The day is
 * passed in by the caller, and nothing is kept between calls.
 */
#include "sdihub/ElenchiDeleghe.h"

#include "common/TestoXml.h"
#include "platform/cMotoreStampa.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace ElenchiDeleghe {

// Both ends count: a delegation from 01/03/2024 to 31/03/2024 is in force on either of those days
// and no longer on 01/04/2024.
bool DelegaInVigore(const QDate &inizio, const QDate &fine, const QDate &oggi)
{
    const QDate da = inizio.isValid() ? inizio : QDate(2018, 1, 1);
    const QDate a = fine.isValid() ? fine : QDate(2040, 12, 31);
    return da <= oggi && a >= oggi;
}

QString TestoDatiCF(const QList<FlussoConDelega> &flussi, const QDate &oggi)
{
    QStringList righe{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<DatiCF>")};
    for (const FlussoConDelega &r : flussi) {
        const FlussoDelega &f = r.flusso;
        // The caller need not filter its rows beforehand. Two qualifying flows of one company give
        // two lines, since duplicates are not merged here.
        if (f.mittente != TipoFlusso::Cliente || f.destinatario != TipoFlusso::SdI || f.sospensione ||
            !DelegaInVigore(f.dataDelega, f.scadenzaDelega, oggi))
            continue;
        const QString id = r.delega.identificativoFiscale;
        // A company is never listed without a name: the client side reads an empty one as not enabled.
        QString nome = r.delega.nominativo.trimmed();
        // The names are trimmed before the test, so one made only of blanks counts as empty and
        // the next choice is tried.
        if (nome.isEmpty())
            nome = r.delega.nominativo2.trimmed();
        if (nome.isEmpty())
            nome = id;
        // The identifier is part of the element name: 01234567890 opens with <CF01234567890> and
        // closes with </CF01234567890>.
        righe << QStringLiteral("<CF") + id + QLatin1Char('>') + tqGestioneStringheXML::NormalizzaTestoXml(nome) +
                     QStringLiteral("</CF") + id + QLatin1Char('>');
    }
    righe << QStringLiteral("</DatiCF>");
    // With no qualifying flow the text still has its declaration and the empty DatiCF element,
    // three lines in all, never an empty string.
    return righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool ScriviDatiCF(const QString &percorso, const QString &testo)
{
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The names are plain ASCII once made safe: one byte per character.
    const QByteArray byte = testo.toLatin1();
    // The order matters: commit runs only after a full write. After a short write QSaveFile drops
    // its temporary file when it goes out of scope, and the old file stays as it was.
    return f.write(byte) == byte.size() && f.commit();
}

// Sorting and printing both take the name from here, so the order on paper matches the column
// shown. The comparison is exact, upper and lower case included.
QString NominativoStampato(const Elenco &elenco, const FlussoConDelega &riga)
{
    return elenco.programma == QLatin1String("Velmorasti") ? riga.delega.nominativo2 : riga.delega.nominativo;
}

Elenco LeggiElenco(ArchivioDeleghe &archivio, const QString &numero, const QString &nominativoCliente,
                   const QDate &oggi)
{
    Elenco e;
    e.numero = numero;
    e.nominativoCliente = nominativoCliente;
    e.righe = archivio.FlussiNumero(numero, oggi);
    qint32 primo = 0;
    for (const FlussoConDelega &r : std::as_const(e.righe)) {
        // The first flow is the one with the lowest id, wherever it lies in the list: ids 12, 7, 9
        // take the program from 7. A primo of 0 means that no row has been seen yet.
        if (primo == 0 || r.flusso.id < primo) {
            primo = r.flusso.id;
            e.programma = r.flusso.siglaProgramma;
        }
        if (r.flusso.dataDelega.isValid() &&
            (!e.ultimoAggiornamento.isValid() || r.flusso.dataDelega > e.ultimoAggiornamento))
            e.ultimoAggiornamento = r.flusso.dataDelega;
    }
    // This must follow the loop above, because the compared name depends on e.programma. The sort
    // is stable, so neighbouring flows of one company, having the same name, stay neighbours as
    // the print loop needs.
    std::stable_sort(e.righe.begin(), e.righe.end(), [&e](const FlussoConDelega &a, const FlussoConDelega &b) {
        return NominativoStampato(e, a).compare(NominativoStampato(e, b), Qt::CaseInsensitive) < 0;
    });
    return e;
}

namespace {

void colonneVuote(cMotoreStampa &s)
{
    for (int c = 1; c <= 6; ++c)
        s.ScriviCella(c, QString());
}

void intestazione(cMotoreStampa &s, const Elenco &e, const QDate &oggi)
{
    s.IniziaIntestazione();
    s.Carattere() = {.Name = QStringLiteral("Arial"), .Size = 12, .Bold = true};
    s.ScriviTesto(QStringLiteral("ELENCO AZIENDE CON DELEGA MANDATO"), 6, 0, 0, true);
    s.Carattere() = {.Name = QStringLiteral("Arial"), .Size = 10, .Bold = false};
    s.ScriviTesto(QStringLiteral("(Ultimo Aggiornamento deleghe: ") +
                      (e.ultimoAggiornamento.isValid() ? e.ultimoAggiornamento.toString(QStringLiteral("dd/MM/yyyy"))
                                                       : QString()) +
                      QLatin1Char(')'),
                  6, 0, 0, true);
    s.ScriviTesto(oggi.toString(QStringLiteral("dd/MM/yyyy")), 2, 0, 270, true);
    s.Carattere() = {.Name = QStringLiteral("Arial"), .Size = 10, .Bold = true};
    s.ScriviTesto(e.programma.trimmed().toUpper() + QStringLiteral(" - Numero Registrazione ") + e.numero +
                      QStringLiteral(" intestata a: ") + e.nominativoCliente,
                  1, 20, 10, true);
    s.Carattere() = {.Name = QStringLiteral("Arial"), .Size = 9, .Bold = false};
    s.ScriviTesto(QString(), 1, 32, 10, true);
    s.ScriviCella(1, QStringLiteral("Progr."));
    s.ScriviCella(2, QStringLiteral("Descrizione"));
    s.ScriviCella(3, QStringLiteral("Codice Fiscale"));
    s.ScriviCella(4, QStringLiteral("Partita Iva"));
    s.ScriviCella(6, QStringLiteral("Fatture Ricevute"));
    s.ScriviCella(5, QStringLiteral("Fatture Emesse"));
    s.RigaSuccessiva();
    colonneVuote(s);
    s.Riquadro(10, 39, 285, 39, 0, 0, 1, 0, 1, 0);
    s.RigaSuccessiva();
    s.ScriviTesto(QStringLiteral(" "), 0, 0, 0, false);
    s.FineIntestazione();
    s.IniziaPiede();
    s.Carattere() = {.Name = QStringLiteral("Arial"), .Size = 8, .Bold = false};
    s.ScriviTesto(
        QStringLiteral("Nelle ultime due colonne, la data, se presente, indica il giorno in cui la delega è stata "
                       "attivata"),
        1, 39, 10, true);
    s.FinePiede();
    // Puts the font back from the footer's size 8 to 9 before the caller writes its rows.
    s.Carattere() = {.Name = QStringLiteral("Arial"), .Size = 9, .Bold = false};
}

} // namespace

bool StampaElencoDelega(QWidget *proprietario, const Elenco &e, const QString &percorso, bool titoloCompleto,
                        const QDate &oggi)
{
    cMotoreStampa s;
    s.FormProprietario(proprietario);
    s.TipoStampa(2);
    s.TitoloDocumento(QStringLiteral("__POSTEL__") + percorso);
    // The column numbers do not run left to right: 6 starts at 212 and 5 at 250. The headings and
    // the dates in the rows use the same numbers, so a change to one must be made in all three
    // places.
    for (const auto &[c, x, w, a] : {std::tuple{1, 10, 15, 1}, std::tuple{2, 23, 110, 1}, std::tuple{3, 134, 36, 1},
                                     std::tuple{4, 180, 25, 1}, std::tuple{6, 212, 30, 3}, std::tuple{5, 250, 30, 3}})
        s.DefinisciColonna(c, x, w, a);
    s.IniziaDocumento();
    intestazione(s, e, oggi);
    if (!s.IniziaStampa(QStringLiteral("Elenco aziende con Delega Mandato") +
                            (titoloCompleto ? QStringLiteral(" *#1") : QString()),
                        10, 15, 5, 5, int(e.righe.size())))
        return false;
    int progressivo = 1;
    // fatte counts flows, to match the row total given to IniziaStampa, while progressivo counts
    // companies. Three flows of one company and one of another end with fatte at 4 and the printed
    // numbers 1) and 2).
    int fatte = 0;
    double y = 39;
    s.ScriviTesto(QString(), 1, 39, 10, true);
    for (qsizetype i = 0; i < e.righe.size(); ++i) {
        const FlussoConDelega &r = e.righe.at(i);
        s.ImpostaAvanzamento(++fatte);
        // y grows by 10 per company, so from 39 it reaches 269 after 23 companies and the 24th
        // starts again at 35. As y changes only when a company ends, the break never splits the
        // flows of one company.
        if (y >= 265) {
            s.FineDocumento();
            y = 35;
        }
        s.ScriviCella(1, QString::number(progressivo) + QStringLiteral(") "));
        s.ScriviCella(2, NominativoStampato(e, r));
        s.ScriviCella(3, r.delega.identificativoFiscale);
        s.ScriviCella(4, r.delega.partitaIva);
        const QString data =
            r.flusso.dataDelega.isValid() ? r.flusso.dataDelega.toString(QStringLiteral("dd/MM/yy")) : QString();
        // A company with a client to SdI flow from 05/01/24 and an SdI to client flow from
        // 10/02/24 gets one line, with the first date in column 5 and the second in column 6.
        if (r.flusso.mittente == TipoFlusso::Cliente &&
            (r.flusso.destinatario == TipoFlusso::SdI || r.flusso.destinatario == TipoFlusso::Cliente))
            s.ScriviCella(5, data);
        else if (r.flusso.mittente == TipoFlusso::SdI && r.flusso.destinatario == TipoFlusso::Cliente)
            s.ScriviCella(6, data);
        // The flows of one company share its line.
        const bool ultima = i + 1 >= e.righe.size();
        // ultima is tested first, so the next row is never read past the end of the list.
        if (ultima || e.righe.at(i + 1).delega.identificativoFiscale != r.delega.identificativoFiscale) {
            ++progressivo;
            s.RigaSuccessiva();
            y += 10;
            colonneVuote(s);
            // Cancelling is looked at once per company. The job is closed here too, and its result
            // is ignored because the answer is false anyway.
            if (s.Interrotta()) {
                (void)s.ChiudiStampa();
                return false;
            }
        }
    }
    s.RigaSuccessiva();
    // The job must be closed before the file is looked for; a failed close gives false without
    // that test.
    return s.ChiudiStampa() && QFileInfo::exists(percorso + QStringLiteral(".pdf"));
}

} // namespace ElenchiDeleghe
