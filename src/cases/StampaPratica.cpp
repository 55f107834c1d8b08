/*
 * Draws a case, already read into a PraticaStampa, on a print engine. StampaPratica runs the job:
 * it records the page header, starts the print, defines two columns and has the body written into
 * them, labels in column 1 and values in column 2. The small helpers share the engine, whose font
 * is changed as the text goes on, so the order of the calls decides how each piece looks.
 */
#include "cases/StampaPratica.h"

#include "common/Orologio.h"
#include "database/mDittaInLinea.h"
#include "platform/cMotoreStampa.h"

namespace {

// Changes the engine's current font, so it has to be called before the text it is meant for.
void carattere(cMotoreStampa &stampa, double dimensione, bool grassetto)
{
    stampa.Carattere().Name = QStringLiteral("Arial");
    stampa.Carattere().Size = dimensione;
    stampa.Carattere().Bold = grassetto;
}

void rigaVuota(cMotoreStampa &stampa)
{
    stampa.ScriviTesto(QString(), 1, 0, 0, true);
}

// Two cells (a label and its value) and the next line.
void coppia(cMotoreStampa &stampa, const QString &etichetta, const QString &valore)
{
    stampa.ScriviCella(1, etichetta, false);
    stampa.ScriviCella(2, valore, false);
    stampa.RigaSuccessiva();
}

// An invalid date gives an empty text: a case still open prints "Data Chiusura: " with nothing
// beside it.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// What is written between IniziaIntestazione and FineIntestazione makes up the page header;
// StampaPratica calls this before IniziaStampa.
void intestazione(cMotoreStampa &stampa, const PraticaStampa &p)
{
    stampa.IniziaIntestazione();
    carattere(stampa, 7, false);
    stampa.ScriviTesto(data(Orologio::Oggi()), 1, 5, 15, false);
    carattere(stampa, 12, true);
    stampa.ScriviTesto(mDittaInLinea::NomeAziendaInLinea(), 6, 5, 5, true);
    carattere(stampa, 11, true);
    stampa.ScriviTesto(QStringLiteral("PRATICA CLIENTE ") + p.ragioneSociale, 6, 10, 0, true);
    carattere(stampa, 9, false);
    stampa.FineIntestazione();
}

void pratica(cMotoreStampa &stampa, const PraticaStampa &p)
{
    carattere(stampa, 10, false);
    stampa.ScriviTesto(QString(), 1, 30, 10, false);
    coppia(stampa, QStringLiteral("Data Apertura: "), data(p.dataApertura.date()));
    rigaVuota(stampa);
    coppia(stampa, QStringLiteral("Cliente: "), p.ragioneSociale);
    coppia(stampa, QStringLiteral(" "), p.indirizzo);
    // Column 1 is left out here and for the telephone, so both stand under the address without a
    // label.
    stampa.ScriviCella(2, p.cap + QLatin1Char(' ') + p.comune, false);
    stampa.RigaSuccessiva();
    stampa.ScriviCella(2, p.telefono, false);
    stampa.RigaSuccessiva();
    rigaVuota(stampa);
    coppia(stampa, QStringLiteral("Oggetto: "), p.oggetto);
    rigaVuota(stampa);
    stampa.ScriviCella(1, QStringLiteral("Data Chiusura: "), false);
    stampa.ScriviCella(2, data(p.dataChiusura), true);
    stampa.ScriviTesto(QString(100, QLatin1Char('_')), 1, 0, 10, true);
    stampa.ScriviTesto(QString(), 1, 0, 10, true);

    for (const PraticaStampa::Attivita &a : p.attivita) {
        carattere(stampa, 10, true);
        stampa.ScriviTesto(TitoloAttivitaStampa(a), 6, 0, 5, true);
        carattere(stampa, 9, false);
        stampa.ScriviTesto(QString(), 1, 0, 10, true);
        coppia(stampa, QStringLiteral("Descrizione Attività: "), a.descrizione);
        rigaVuota(stampa);
        stampa.ScriviCella(1, QStringLiteral("Responsabile: "), false);
        stampa.ScriviCella(2, a.tecnico, true);
        stampa.ScriviTesto(QString(), 1, 0, 10, true);
    }
    stampa.ScriviCella(1, QStringLiteral(" "), false);
    stampa.ScriviCella(2, QStringLiteral(" "), false);
    stampa.RigaSuccessiva();
}

} // namespace

// With the date 5 March 2024, a start of "09.00" and no end, this gives "Attività del: 05/03/2024
// dalle ore 09.00".
QString TitoloAttivitaStampa(const PraticaStampa::Attivita &a)
{
    QString titolo = QStringLiteral("Attività del: ") + data(a.data);
    if (!a.inizio.isEmpty())
        titolo += QStringLiteral(" dalle ore ") + a.inizio;
    if (!a.fine.isEmpty())
        titolo += QStringLiteral(" alle ore ") + a.fine;
    return titolo;
}

bool StampaPratica(QWidget *proprietario, const PraticaStampa &p)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(1);
    stampa.IniziaDocumento();
    carattere(stampa, 9, false);
    intestazione(stampa, p);
    // A job that does not start is left here, before any column or body text and without
    // ChiudiStampa.
    if (!stampa.IniziaStampa(QStringLiteral("Pratiche Clienti"), 0, 0, 0, 0, 1))
        return false;
    // Both columns must be defined before pratica runs, because its cells refer to them by number.
    stampa.DefinisciColonna(1, 18, 30, 2);
    stampa.DefinisciColonna(2, 51, 100, 1);
    // An interrupted job skips the body but is still closed below, and the caller gets the outcome
    // of that closing.
    if (!stampa.Interrotta()) {
        pratica(stampa, p);
        stampa.ImpostaAvanzamento(1);
    }
    return stampa.ChiudiStampa();
}
