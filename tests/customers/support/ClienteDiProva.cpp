/*
 * Fills a company database with what a customer's card shows: branches, people, subscriptions,
 * charges, documents, payments and attachments, plus the VAT codes, services and accounts they
 * refer to. Each method inserts one row with bound values, and those that return an ID read it
 * through ultimoId straight after. Two keys are in use: branches, people and suspensions take the
 * row ID returned by cliente, while subscriptions, charges, documents and attachments take the
 * customer's code. Payments hang on the ID returned by documento.
 */
#include "ClienteDiProva.h"

#include "common/Connessione.h"
#include "common/tqGestioneStringhe.h"

ClienteDiProva::ClienteDiProva(std::shared_ptr<tqGestioneTabelle::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

// Short form for amounts in tests. The text must be one that daTesto can read, because the result
// is dereferenced at once.
Currency ClienteDiProva::euro(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// Gives the ID of the latest insert on this connection, so each method calls it before running any
// other insert.
qint32 ClienteDiProva::ultimoId() const
{
    return m_c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

// Works on a copy of the code, since the parameter is const and AllineaCodice is given a string of
// its own. With length 5, "22" is stored with three spaces in front.
void ClienteDiProva::siglaIva(const QString &codice, Currency aliquota, const QString &descrizione)
{
    // Stored as the program stores codes: digits right-aligned to the field's length.
    QString c = codice;
    m_c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES (?, ?, ?)"),
                {tqGestioneStringhe::AllineaCodice(c, 5), descrizione, aliquota.comeVariant()});
}

// A missing amount is stored as NULL, not as zero. The VAT code is written as given, without
// alignment, so it must already be padded to match a row from siglaIva.
void ClienteDiProva::prestazione(const QString &sigla, const QString &descrizione, std::optional<Currency> importo00,
                                 const QString &codSiglaIva)
{
    m_c->Esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, Importo00, CodSiglaIva) "
                               "VALUES (?, ?, ?, ?)"),
                {sigla, descrizione, importo00 ? importo00->comeVariant() : QVariant(), codSiglaIva});
}

// Empties the table first, so exactly one row remains however often it is called. Whatever else
// the old row held, such as the company name, is lost with it.
void ClienteDiProva::casse(Currency aliquota1, Currency aliquota2, bool ritenuta1, bool ritenuta2)
{
    m_c->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
    m_c->Esegui(QStringLiteral("INSERT INTO DatiStudio (AlqCassa1, AlqCassa2, AssoggettamentoRA1, "
                               "AssoggettamentoRA2) VALUES (?, ?, ?, ?)"),
                {aliquota1.comeVariant(), aliquota2.comeVariant(), ritenuta1, ritenuta2});
}

// Returns the row ID, while codice is the customer's own number; other methods ask for one or the
// other.
qint32 ClienteDiProva::cliente(qint64 codice, const QString &ragioneSociale)
{
    m_c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) VALUES (?, ?, ?)"),
                {codice, ragioneSociale, tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true)});
    return ultimoId();
}

qint32 ClienteDiProva::sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap,
                            const QString &comune, const QString &provincia, const QString &telefono,
                            const QString &fax, bool recapito, const QString &nazione)
{
    m_c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia, "
                               "Telefono, Fax, RecapitoPostale, Nazione) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {idRubrica, tipo, indirizzo, cap, comune, provincia, telefono, fax, recapito, nazione});
    return ultimoId();
}

qint32 ClienteDiProva::persona(qint32 idRubrica, int tipo, const QString &cognome, const QString &nome,
                               const QString &telefono, const QString &email)
{
    m_c->Esegui(QStringLiteral("INSERT INTO RubricaPersone (IDRubrica, Tipo, Cognome, Nome, Telefono, Email) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {idRubrica, tipo, cognome, nome, telefono, email});
    return ultimoId();
}

// The row always blocks invoicing. An invalid date is stored as NULL, and note is a QVariant so
// that a caller can pass a null as well as a text.
qint32 ClienteDiProva::sospensione(qint32 idRubrica, const QVariant &note, const QDate &data)
{
    m_c->Esegui(QStringLiteral("INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione, DataBlocco, Note) "
                               "VALUES (?, 1, ?, ?)"),
                {idRubrica, data.isValid() ? QVariant(data) : QVariant(), note});
    return ultimoId();
}

// The first element of mesi goes to Importo01 and the last to Importo12. Values are bound by
// position, so the five fixed ones must stay in the order of the columns: 5 + 12 = 17 question
// marks.
qint32 ClienteDiProva::abbonamento(qint64 codiceCliente, const QString &sigla, const std::array<Currency, 12> &mesi,
                                   bool importiManuali, int modalita, const QString &note)
{
    QVariantList v{sigla, codiceCliente, importiManuali, modalita, note};
    for (const Currency &m : mesi)
        v << m.comeVariant();
    m_c->Esegui(QStringLiteral("INSERT INTO Abbonamenti (codSiglaProgramma, codRubrica, ImportiManuali, "
                               "ModalitaFatturazione, Note, Importo01, Importo02, Importo03, Importo04, Importo05, "
                               "Importo06, Importo07, Importo08, Importo09, Importo10, Importo11, Importo12) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                v);
    return ultimoId();
}

// Quantity is fixed at 1 and the unit price equals the amount, so quantity times price gives the
// total: 50 is stored as 1 x 50. The links to invoice, pro-forma and subscription are taken from
// the Addebito as they are.
qint32 ClienteDiProva::addebito(qint64 codiceCliente, const Addebito &a)
{
    m_c->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (codRubrica, Importo, RigaInFattura, TipoServizio, "
                               "TipoAddebito, CodSiglaIva, AliquotaIva, IDFatturaEmessa, IDFatturaProForma, "
                               "IDAbbonamento, codSiglaPrestazione, Quantita, ImportoUnitario) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {codiceCliente, a.importo.comeVariant(), a.riga, a.tipoServizio, a.tipoAddebito, a.codSiglaIva,
                 a.aliquotaIva.comeVariant(), a.idFatturaEmessa, a.idProForma, a.idAbbonamento, a.codSiglaPrestazione,
                 Currency::daUnita(1).comeVariant(), a.importo.comeVariant()});
    return ultimoId();
}

// The sign goes into its own column and does not change importo, so a reader has to combine the
// two.
qint32 ClienteDiProva::documento(qint64 codiceCliente, const QDate &data, qint32 numero, Currency importo, int segno,
                                 bool chiusa)
{
    m_c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, DataDocumento, NumeroDocumento, Importo, "
                               "SegnoMovimento, PartitaChiusa) VALUES (?, ?, ?, ?, ?, ?)"),
                {codiceCliente, data, numero, importo.comeVariant(), segno, chiusa});
    return ultimoId();
}

// Writes only the payment. The document's PartitaChiusa stays as documento set it, even when the
// payment covers the whole amount.
qint32 ClienteDiProva::incasso(qint32 idDocumento, const QDate &data, Currency importo, int tipo, const QString &conto)
{
    m_c->Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, TipoIncasso, "
                               "ContoIncasso) VALUES (?, ?, ?, ?, ?)"),
                {idDocumento, data, importo.comeVariant(), tipo, conto});
    return ultimoId();
}

// IDPratica is fixed at 0, so the attachment is tied to the customer and to no case.
qint32 ClienteDiProva::allegato(qint64 codiceCliente, const QString &nomeFile, const QString &estensione,
                                const QString &note, qint32 idFatturaElettronica)
{
    m_c->Esegui(QStringLiteral("INSERT INTO CatalogoAllegati (codRubrica, NomeFile, EstensioneFile, Note, "
                               "IDFatturaElettronica, IDPratica) VALUES (?, ?, ?, ?, ?, 0)"),
                {codiceCliente, nomeFile, estensione, note, idFatturaElettronica});
    return ultimoId();
}

// Unlike prestazione, this aligns the VAT code to five characters itself, so callers can pass
// "22". The same text fills both Descrizione and RigaInFattura.
void ClienteDiProva::prestazioneAddebito(const QString &sigla, const QString &rigaInFattura, Currency importo00,
                                         bool richiestaQuantita, int tipoAddebito, const QString &codSiglaIva,
                                         const QString &codPianoDeiConti)
{
    QString iva = codSiglaIva;
    m_c->Esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00, "
                               "RichiestaQuantita, TipoAddebito, CodSiglaIva, CodPianoDeiConti) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {sigla, rigaInFattura, rigaInFattura, importo00.comeVariant(), richiestaQuantita, tipoAddebito,
                 tqGestioneStringhe::AllineaCodice(iva, 5), codPianoDeiConti});
}

void ClienteDiProva::conto(const QString &sigla, const QString &descrizione)
{
    m_c->Esegui(QStringLiteral("INSERT INTO PianoDeiConti (Sigla, Descrizione) VALUES (?, ?)"), {sigla, descrizione});
}

// A variant of cliente that also fills the VAT number, the IPA code and the administration
// reference; the search key is derived in the same way.
qint32 ClienteDiProva::clienteFatturazione(qint64 codice, const QString &ragioneSociale, const QString &partitaIva,
                                           const QString &ipa, const QString &riferimento)
{
    m_c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, PartitaIva, IPA, "
                               "FERiferimentoAmministrazione) VALUES (?, ?, ?, ?, ?, ?)"),
                {codice, ragioneSociale, tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true), partitaIva, ipa,
                 riferimento});
    return ultimoId();
}

// Only builds the value in memory and writes nothing. Fields not set here keep the defaults of
// RigheRubrica::Sede.
RigheRubrica::Sede ClienteDiProva::nuovaSede(const QString &indirizzo, const QString &cap, const QString &comune,
                                             const QString &provincia, const QString &nazione)
{
    RigheRubrica::Sede s;
    s.indirizzo = indirizzo;
    s.cap = cap;
    s.comune = comune;
    s.provincia = provincia;
    s.nazione = nazione;
    return s;
}
