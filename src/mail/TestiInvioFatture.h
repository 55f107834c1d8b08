#pragma once

#include "mail/LetturaInvioFatture.h"

#include <QDate>
#include <QString>

#include <optional>

// The texts of the invoices-by-e-mail run, made from values alone: the
// document's title and heading, the account statement, the message, the
// question per invoice and the lines of the run's log.
namespace TestiInvioFatture {

inline const QString Didascalia = QStringLiteral("Invio Fatture per e-mail");
inline const QString Attesa = QStringLiteral("Attendere prego, Creazione E-Mail in corso...");
inline const QString IntervalloNonValido = QStringLiteral("(Intervallo Fatture non valido)");
inline const QString NessunaFattura = QStringLiteral("Nessuna fattura da inviare!");
inline const QString Avvertimento = QStringLiteral("Avvertimento");
inline const QString VisualizzaLog = QStringLiteral("Vuoi visualizzare il file di Log?");
inline const QString ChiusuraForzata = QStringLiteral("************ CHIUSURA FORZATA DALL'UTENTE **************");
inline const QString ChiusuraRegolare = QStringLiteral("********** CHIUSURA REGOLARE **************");
inline const QString SenzaIndirizzoLog =
    QStringLiteral("** Indirizzo E-Mail destinatario non disponibile in Rubrica! **");
inline const QString PdfNonCreato = QStringLiteral("Il file PDF della fattura non è stato creato.");

// "Non esistono fatture per l'anno 2019".
QString NessunaFatturaAnno(int nAnno);

// The titles a document takes by its numbering.
struct Titoli
{
    QString cPrimaNumerazione;   // the company's document title
    QString cSecondaNumerazione; // ... of the second numbering
    QString cIntegrazione;       // "Fattura di Integrazione"
};
// "Fattura di Integrazione" for Sezionale 6, the second numbering's title
// for 1, the first numbering's for every other.
QString DescrizioneDocumento(int nSezionale, const Titoli &titoli);

// "<title> <company> n. 12 del 15-03-2024".
QString Intestazione(const QString &cDescrizione, const QString &cDitta, qint64 nNumero, const QDate &dData);

// "Sarà inviata 1 fattura per e-mail." / "Saranno inviate 3 fatture per e-mail.", CR LF, "Vuoi continuare?".
QString DomandaAvvio(int n);

// True when the address is a certified-mail box ("@PEC." in any case).
bool PostaCertificata(const QString &cIndirizzo);
// "Invio E-Mail i di n", the name, "(" address [+ the certified-mail warning] ")", "Confermi l'invio?".
QString DomandaInvio(int i, int n, const QString &cRagioneSociale, const QString &cIndirizzo);
// "Indirizzo E-Mail <name> non disponibile in Rubrica!".
QString IndirizzoMancante(const QString &cRagioneSociale);

// The statement of the account (ending in CR LF), "" when there is nothing to say.
QString Estratto(const LetturaInvioFatture::EstrattoConto &e, qint16 nSegnoMovimento);
// CR LF + the signature; "" without company data.
QString Firma(const std::optional<QString> &firma);

// The message.
QString Oggetto(const QString &cIntestazione);
QString Corpo(const QString &cIntestazione, const QString &cRagioneSociale, const QString &cEstratto,
              const QString &cFirma);

// Lines of the log (without the counter "i) " and the line end).
QString RigaInviata(const QString &cIntestazione, const QString &cRagioneSociale);
// The name cut or filled to 30 characters, " - ANNULLATA", "-Posta Certificata" for a certified box.
QString RigaAnnullata(const QString &cIntestazione, const QString &cRagioneSociale, bool lPec);
QString RigaSenzaIndirizzo(const QString &cIntestazione, const QString &cRagioneSociale);
// " - NON INVIATA: <reason>".
QString RigaNonInviata(const QString &cIntestazione, const QString &cRagioneSociale, const QString &cMotivo);

// "Invio Email del 15-03-2024.txt".
QString NomeFileLog(const QDate &oggi);

} // namespace TestiInvioFatture
