/*
 * Fills a test company with the data the Postel tests read. The constructor sets the firm's name
 * and footer and the two addresses, cliente and fattura add a customer and an invoice tied
 * together by the customer's code, and postel adds the row of service settings. The constructor
 * leaves that row out, so a test that needs it calls postel itself.
 */
#include "AziendaPostel.h"

#include "common/Impostazioni.h"
#include "database/CodicePagamento.h"
#include "postel/ImpostazioniInstallazionePostel.h"

const QString AziendaPostel::IndirizzoReale = QStringLiteral("lotti@postel.example.it");
const QString AziendaPostel::IndirizzoProva = QStringLiteral("prove@postel.example.it");

AziendaPostel::AziendaPostel()
{
    Studio s;
    s.Denominazione = QStringLiteral("Studio Dolvenstra Srl");
    // Piede3 is a null value between filled ones, so the footer has a gap in the middle and not
    // just a missing end.
    s.altri = {{QStringLiteral("Piede1"), QStringLiteral("Via Garibaldi 10 - 47121 Forlì")},
               {QStringLiteral("Piede2"), QStringLiteral("P.IVA 01234567897")},
               {QStringLiteral("Piede3"), QVariant()},
               {QStringLiteral("Piede4"), QStringLiteral("www.dolvenstra.it")}};
    datiStudio(s);
    const QString chiave = ImpostazioniPostelInstallazione::Chiave();
    Impostazioni::ScriviTesto(chiave, ImpostazioniPostelInstallazione::NomeIndirizzoReale, IndirizzoReale);
    Impostazioni::ScriviTesto(chiave, ImpostazioniPostelInstallazione::NomeIndirizzoProva, IndirizzoProva);
}

AziendaFE::Sede AziendaPostel::Postale(bool recapito, const QString &cap)
{
    Sede s;
    s.CAP = cap;
    s.altri = {{QStringLiteral("RecapitoPostale"), recapito}};
    return s;
}

qint32 AziendaPostel::cliente(qint64 codice, const QString &nome, std::vector<Sede> sedi)
{
    Controparte c;
    c.Codice = codice;
    c.RagioneSociale = nome;
    c.sedi = std::move(sedi);
    return controparte(c);
}

// codRubrica is the customer's Codice, not the ID that cliente returns: after cliente(7, ...) an
// invoice is fattura(5, 7).
qint32 AziendaPostel::fattura(qint64 numero, qint64 codRubrica, int segno, int sezionale, const QDate &data)
{
    Documento d;
    d.NumeroDocumento = numero;
    d.DataDocumento = data;
    d.SegnoMovimento = segno;
    d.Sezionale = sezionale;
    d.codRubrica = codRubrica;
    d.Imponibile = Currency::daUnita(100);
    d.Iva = Currency::daUnita(22);
    d.Importo = Currency::daUnita(122);
    // The code is computed once, from these arguments; updating the invoice's date or number
    // afterwards leaves it as it was. Number and customer code are narrowed to 32 bits here, so
    // both must fit.
    d.altri = {{QStringLiteral("CodiceIncasso"),
                mDittaInLinea::CalcolaCodiceIncasso(data, qint32(numero), qint32(codRubrica))}};
    const qint32 id = documento(d);
    Riga r;
    r.RigaInFattura = QStringLiteral("Canone");
    r.codRubrica = codRubrica;
    riga(id, r);
    return id;
}

// Each call inserts a row and replaces none. The collection folder isn't among the values.
void AziendaPostel::postel(int progressivo, const QString &codicePostel, const QString &conto)
{
    inserisci(QStringLiteral("Postel"), {{QStringLiteral("PrimoNumeroLotto"), 1},
                                         {QStringLiteral("UltimoNumeroLotto"), 4},
                                         {QStringLiteral("Anno"), QStringLiteral("2023")},
                                         {QStringLiteral("Responsabile"), QStringLiteral("Mario Rossi")},
                                         {QStringLiteral("Telefono"), QStringLiteral("0543123456")},
                                         {QStringLiteral("Fax"), QStringLiteral("0543654321")},
                                         {QStringLiteral("CodicePostel"), codicePostel},
                                         {QStringLiteral("ContoCorrente"), conto},
                                         {QStringLiteral("ProgressivoLotto"), progressivo},
                                         {QStringLiteral("NoteBollettino"), QString()}});
}
