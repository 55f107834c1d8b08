#pragma once

#include "printing/DocumentoStampa.h"

#include <QString>

// The texts that the document layouts compose from a document and the
// company, and the choices they make from its amounts: pure functions, the
// same for the single-document and the batch layouts.
namespace TestiFattura {

// The two lines of the customer's name: when the name holds a blank at
// position 31 or later (counting from 1), the first line runs up to and
// including the first such blank and the second is what follows it;
// otherwise the first line is the whole name and the second is empty.
struct NomeDiviso
{
    QString cPrimaParte;
    QString cResto;
};
NomeDiviso DividiNome(const QString &cRagioneSociale);

// The company footer: Piede1, Piede2 and Piede3 each followed by CR LF, then
// Piede4; a null line adds nothing (not even its CR LF), an empty one its CR LF.
QString PiedeAzienda(const StampaDocumenti::AziendaStampa &azienda);

// The notice printed on pro-formas (two lines).
extern const QString AvvisoProForma;

// The number as printed after "n° ": NumeroDocumento followed by its suffix
// (series and kind: invoices and pro-formas 1, credit notes -1), or four
// blanks when the company prints no numbers (EscludiStampaNumeroFattura).
QString TestoNumero(const StampaDocumenti::DocumentoStampa &doc, const StampaDocumenti::AziendaStampa &azienda,
                    qint16 nTipo);

// "Cod. cliente: " + code + " - P. Iva: " + VAT number, or 21 blanks in its place.
QString TestoCodiceCliente(qint64 nCodRubrica, const QString &cPartitaIva);
// "C.F.: " + tax code, or 26 blanks in its place.
QString TestoCodiceFiscale(const QString &cCodiceFiscale);
// CAP + " " + Comune + " " + Provincia; empty when any of the three is missing.
QString RigaComune(const StampaDocumenti::SedeStampa &sede);

// A number as plain text: no thousands separator, the decimal comma, only
// its non-zero decimals ("3", "1,5", "22").
QString TestoSemplice(Currency valore);
// The text of a line's first column: RigaInFattura and, for a line with a
// quantity, CR LF + "(" + quantity + " x Euro " + unit price "#,##0.00##" + ")".
QString TestoRiga(const StampaDocumenti::RigaStampa &riga);

// The layout of one document: the one with contributions and withholdings
// when any of the four amounts is not 0 (every single-document caller).
bool UsaLayoutRitenute(const StampaDocumenti::DocumentoStampa &doc);
// The batch layout with contributions and withholdings: when the company has
// any of the four rates (AlqCassa1, AlqCassa2, AlqRA, AlqAR) or a selected
// document has any of the four amounts.
bool LottoProfessionale(Currency nAlqCassa1, Currency nAlqCassa2, Currency nAlqRA, Currency nAlqAR,
                        bool lDocumentoConRitenute);

// The titles of the company in line (its cached values), for the batch.
struct TitoliAzienda
{
    QString cFattura;      // DescrizioneDocumento
    QString cNotaCredito;  // DescrizioneDocumentoNC
    QString cProForma;     // DescrizioneDocumentoPF
    QString cIntegrazione; // "Fattura di Integrazione"
};
TitoliAzienda TitoliAziendaInLinea();
// The title of one document in the batch, by kind and series: integration
// documents (series 6 and above) "Fattura di Integrazione"; series 1 the
// invoice title; otherwise the credit-note or invoice title; pro-formas the
// pro-forma title.
QString TitoloDocumentoLotto(const TitoliAzienda &titoli, bool lEmessa, bool lNC, int nSezionale);
// The batch job's title by kind.
QString TitoloLavoroLotto(const TitoliAzienda &titoli, bool lEmessa, bool lNC);

// The company logo: "LOGO.IMG" (whatever the case of its letters) in the
// company's folder, else in the program's folder; "" when neither has one.
// Only regular files count.
QString FileLogo(const QString &cCartellaAzienda, const QString &cCartellaProgramma);

// The name of the window that owns a single document's print job, by the
// caller's flags: the e-mail window, the digital archive, the consultation
// folder, else the invoice or the pro-forma editor.
QString NomeFinestraProprietaria(bool lEmessa, bool lDigitalizzazione, bool lEmail, bool lCartellaConsultazione);

} // namespace TestiFattura
