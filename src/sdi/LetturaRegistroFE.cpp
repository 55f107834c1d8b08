/*
 * Reads the company's invoice tables over one shared connection and works out how the recipient of
 * an e-invoice is shown. Each reader runs its query through Leggi and copies the fields into a
 * plain struct, so that its result does not depend on the recordset; when no row is found it gives
 * nullopt, 0, false or an empty vector. The functions in RegistroFE read no table: they work on
 * values handed to them, such as the cliente and nSezionale that FatturaEmessa fills in. The
 * readers keep no state besides the connection, so they can be called in any order.
 */
#include "sdi/LetturaRegistroFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "database/CodicePagamento.h"

#include <QDir>

namespace tg = tqGestioneTabelle;

namespace {

// The values fill the question marks of the SQL in order, so their count and order must follow the
// text. The recordset is static and read-only.
tg::Recordset Leggi(const std::shared_ptr<tg::Connessione> &db, const QString &sql, const QVariantList &valori = {})
{
    return tg::Recordset(db, sql, valori, tg::adOpenStatic, tg::adLockReadOnly);
}

// The field is found by its name in the SELECT list, or by its alias, as with IDCliente in
// FatturaEmessa. Renaming a column there means changing the text here too.
QString T(tg::Recordset &rs, const char *campo)
{
    return rs[QString::fromLatin1(campo)].Testo();
}

// Gives the full 64 bits; callers narrow the result where their struct holds an int or a qint32.
qint64 N(tg::Recordset &rs, const char *campo)
{
    return rs[QString::fromLatin1(campo)].Intero();
}

} // namespace

LetturaRegistroFE::LetturaRegistroFE(std::shared_ptr<tg::Connessione> azienda) : m_azienda(std::move(azienda)) {}

std::optional<LetturaRegistroFE::DatiAzienda> LetturaRegistroFE::DatiFatturaElettronica()
{
    // The order by rowid settles which row counts as the first, should the table hold more than
    // one.
    auto rs = Leggi(m_azienda, QStringLiteral("SELECT IdPaese, CodiceFiscale, TXIdPaese, TXIdCodice "
                                              "FROM DatiFatturaElettronica ORDER BY rowid LIMIT 1"));
    if (rs.Eof())
        return std::nullopt;
    return DatiAzienda{T(rs, "IdPaese"), T(rs, "CodiceFiscale"), T(rs, "TXIdPaese"), T(rs, "TXIdCodice")};
}

std::optional<LetturaRegistroFE::Fattura> LetturaRegistroFE::FatturaEmessa(qint32 nID)
{
    // The LEFT JOIN keeps an invoice whose CodRubrica matches no customer; an inner join would
    // make that invoice look missing.
    auto rs =
        Leggi(m_azienda,
              QStringLiteral("SELECT FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento, "
                             "FattureEmesse.SegnoMovimento, FattureEmesse.Importo, FattureEmesse.RitenutaAcconto, "
                             "FattureEmesse.Sezionale, Rubrica.ID AS IDCliente, Rubrica.Codice AS CodiceCliente, "
                             "Rubrica.RagioneSociale, Rubrica.FEModalita, Rubrica.IPA, Rubrica.FEDestinatario, "
                             "Rubrica.FEPec, Rubrica.StatoEstero FROM FattureEmesse LEFT JOIN Rubrica ON "
                             "FattureEmesse.CodRubrica = Rubrica.Codice WHERE FattureEmesse.ID = ?"),
              {nID});
    if (rs.Eof())
        return std::nullopt;
    Fattura f;
    f.nNumeroDocumento = N(rs, "NumeroDocumento");
    f.dDataDocumento = rs[QStringLiteral("DataDocumento")].Data();
    f.nSegnoMovimento = int(N(rs, "SegnoMovimento"));
    f.nImporto = rs[QStringLiteral("Importo")].Importo();
    f.nRitenutaAcconto = rs[QStringLiteral("RitenutaAcconto")].Importo();
    f.nSezionale = int(N(rs, "Sezionale"));
    // Null here means the join found no customer. cliente then stays nullopt instead of becoming
    // an empty customer with code 0.
    if (!rs[QStringLiteral("IDCliente")].IsNull()) {
        Cliente c;
        c.nCodice = N(rs, "CodiceCliente");
        c.cRagioneSociale = T(rs, "RagioneSociale");
        // Null would read as 0, which is a real mode with its own routing in InstradamentoNuova,
        // so it is turned into -1, which no case there handles.
        c.nFEModalita = rs[QStringLiteral("FEModalita")].IsNull() ? -1 : int(N(rs, "FEModalita"));
        c.cIPA = T(rs, "IPA");
        c.cFEDestinatario = T(rs, "FEDestinatario");
        c.cFEPec = T(rs, "FEPec");
        c.cStatoEstero = T(rs, "StatoEstero");
        f.cliente = c;
    }
    // The number's suffix: that of the series, or of credit notes, from the company's data.
    QString coda, coda2, coda3;
    // Without a DatiStudio row the three suffixes stay empty and CodaNumero is still called with
    // them.
    auto studio = Leggi(m_azienda, QStringLiteral("SELECT Coda, Coda2, Coda3 FROM DatiStudio ORDER BY rowid LIMIT 1"));
    if (!studio.Eof()) {
        coda = T(studio, "Coda");
        coda2 = T(studio, "Coda2");
        coda3 = T(studio, "Coda3");
    }
    f.cCodaDocumento = mDittaInLinea::CodaNumero(f.nSezionale, qint16(f.nSegnoMovimento), coda, coda2, coda3);
    return f;
}

// nullopt sets a missing invoice apart from one whose sign and withholding are both 0.
std::optional<LetturaRegistroFE::TipoFattura> LetturaRegistroFE::TipoFatturaEmessa(qint32 nID)
{
    auto rs = Leggi(m_azienda, QStringLiteral("SELECT SegnoMovimento, RitenutaAcconto FROM FattureEmesse WHERE ID = ?"),
                    {nID});
    if (rs.Eof())
        return std::nullopt;
    return TipoFattura{int(N(rs, "SegnoMovimento")), rs[QStringLiteral("RitenutaAcconto")].Importo()};
}

int LetturaRegistroFE::Sezionale(qint32 nID)
{
    auto rs = Leggi(m_azienda, QStringLiteral("SELECT Sezionale FROM FattureEmesse WHERE ID = ?"), {nID});
    // A Null Sezionale gives 0 as well. Since 0 is not above 5, neither case counts as an
    // integration series.
    return rs.Eof() ? 0 : int(N(rs, "Sezionale"));
}

bool LetturaRegistroFE::EsisteFattura(qint32 nID)
{
    auto rs = Leggi(m_azienda, QStringLiteral("SELECT ID FROM FattureEmesse WHERE ID = ?"), {nID});
    return !rs.Eof();
}

std::optional<LetturaRegistroFE::Cliente> LetturaRegistroFE::ClienteDaCodice(qint64 nCodice)
{
    // When several customers share a code, the one with the lowest ID is taken.
    auto rs = Leggi(m_azienda,
                    QStringLiteral("SELECT Codice, RagioneSociale, FEModalita, IPA, FEDestinatario, FEPec, StatoEstero "
                                   "FROM Rubrica WHERE Codice = ? ORDER BY ID LIMIT 1"),
                    {nCodice});
    if (rs.Eof())
        return std::nullopt;
    Cliente c;
    c.nCodice = N(rs, "Codice");
    c.cRagioneSociale = T(rs, "RagioneSociale");
    c.nFEModalita = rs[QStringLiteral("FEModalita")].IsNull() ? -1 : int(N(rs, "FEModalita"));
    c.cIPA = T(rs, "IPA");
    c.cFEDestinatario = T(rs, "FEDestinatario");
    c.cFEPec = T(rs, "FEPec");
    c.cStatoEstero = T(rs, "StatoEstero");
    return c;
}

std::optional<LetturaRegistroFE::Generata> LetturaRegistroFE::UltimaGenerata(qint32 nIDFatturaEmessa)
{
    auto rs = Leggi(m_azienda,
                    QStringLiteral("SELECT NomeFile, DataCreazione, ProgressivoInvio FROM FattureElettroniche "
                                   "WHERE IDFatturaEmessa = ? ORDER BY ID DESC LIMIT 1"),
                    {nIDFatturaEmessa});
    // Only the newest row is judged: if it has no file name the result is nullopt, even when an
    // older row has one. Eof is tested first, so no field is read without a row.
    if (rs.Eof() || T(rs, "NomeFile").isEmpty())
        return std::nullopt;
    return Generata{rs[QStringLiteral("DataCreazione")].Data(), T(rs, "ProgressivoInvio")};
}

bool LetturaRegistroFE::InvioScartato(qint32 nIDFatturaEmessa)
{
    // Invoice 57 is looked up as -57, so these rows stay out of UltimaGenerata(57). The ID is
    // widened before the minus sign because the lowest qint32 has no positive counterpart in 32
    // bits.
    auto rs = Leggi(m_azienda, QStringLiteral("SELECT ID FROM FattureElettroniche WHERE IDFatturaEmessa = ? LIMIT 1"),
                    {-qint64(nIDFatturaEmessa)});
    return !rs.Eof();
}

std::optional<LetturaRegistroFE::Registro> LetturaRegistroFE::Riga(qint32 nID)
{
    auto rs =
        Leggi(m_azienda,
              QStringLiteral("SELECT IDFatturaEmessa, TipoDocumento, TxIdPaese, TxCodice, NomeFile, "
                             "NomeFileZip, ProgressivoInvio, NumeroDocumento, CodaDocumento, Importo, DataDocumento, "
                             "IpaDestinatario, Pec, CodRubrica, DaInviare, NuovaPA, Zippato "
                             "FROM FattureElettroniche WHERE ID = ?"),
              {nID});
    if (rs.Eof())
        return std::nullopt;
    Registro r;
    // Can be negative, for a row stored under the negated ID that InvioScartato looks for.
    r.nIDFatturaEmessa = qint32(N(rs, "IDFatturaEmessa"));
    // A Null type must not be read as 0, or it could not be told from a stored 0.
    if (!rs[QStringLiteral("TipoDocumento")].IsNull())
        r.nTipoDocumento = int(N(rs, "TipoDocumento"));
    r.cTxIdPaese = T(rs, "TxIdPaese");
    r.cTxCodice = T(rs, "TxCodice");
    r.cNomeFile = T(rs, "NomeFile");
    r.cNomeFileZip = T(rs, "NomeFileZip");
    r.cProgressivoInvio = T(rs, "ProgressivoInvio");
    r.nNumeroDocumento = N(rs, "NumeroDocumento");
    r.cCodaDocumento = T(rs, "CodaDocumento");
    r.nImporto = rs[QStringLiteral("Importo")].Importo();
    r.dDataDocumento = rs[QStringLiteral("DataDocumento")].Data();
    r.cIpaDestinatario = T(rs, "IpaDestinatario");
    r.cPec = T(rs, "Pec");
    r.nCodRubrica = N(rs, "CodRubrica");
    r.lDaInviare = rs[QStringLiteral("DaInviare")].Booleano();
    r.lNuovaPA = rs[QStringLiteral("NuovaPA")].Booleano();
    r.lZippato = rs[QStringLiteral("Zippato")].Booleano();
    return r;
}

std::vector<LetturaRegistroFE::Allegato> LetturaRegistroFE::Allegati(qint32 nIDFatturaElettronica)
{
    std::vector<Allegato> v;
    auto rs = Leggi(m_azienda,
                    QStringLiteral("SELECT ID, NomeFile, Descrizione, Note, EstensioneFile FROM CatalogoAllegati "
                                   "WHERE IDFatturaElettronica = ? ORDER BY NomeFile"),
                    {nIDFatturaElettronica});
    // The braces fill Allegato by position. Four of its members are texts, so reordering them in
    // the struct would mix them up without a compile error.
    for (; !rs.Eof(); rs.MoveNext())
        v.push_back(
            {qint32(N(rs, "ID")), T(rs, "NomeFile"), T(rs, "Descrizione"), T(rs, "Note"), T(rs, "EstensioneFile")});
    return v;
}

std::vector<LetturaRegistroFE::Notifica> LetturaRegistroFE::Notifiche(qint32 nIDFatturaElettronica)
{
    std::vector<Notifica> v;
    // The ID breaks ties, so notifications with the same progressive keep a fixed order.
    auto rs = Leggi(m_azienda,
                    QStringLiteral("SELECT ID, Progressivo, Tipo, NomeFile FROM Notifiche "
                                   "WHERE IDFatturaElettronica = ? ORDER BY Progressivo, ID"),
                    {nIDFatturaElettronica});
    for (; !rs.Eof(); rs.MoveNext())
        v.push_back({qint32(N(rs, "ID")), T(rs, "Progressivo"), T(rs, "Tipo"), T(rs, "NomeFile")});
    return v;
}

namespace RegistroFE {

// The three steps run from weakest to strongest, each overwriting the one before.
// lPubblicaAmministrazione is only ever raised here, so in the other cases the caller's value
// stands.
Instradamento InstradamentoNuova(const LetturaRegistroFE::Cliente &c, int nSezionale, Instradamento r)
{
    switch (c.nFEModalita) {
    case 0:
        r.cCodice = QStringLiteral("0000000");
        r.cPec.clear();
        r.cTitolo = TitoloPrivati;
        break;
    case 2:
        r.cCodice = c.cIPA;
        r.lPubblicaAmministrazione = true;
        r.cTitolo = TitoloPA;
        break;
    case 3:
        r.cCodice = c.cFEDestinatario;
        r.cPec.clear();
        r.cTitolo = TitoloPrivati;
        break;
    // Same code as mode 0, but here the customer's PEC is kept as the delivery address.
    case 4:
        r.cCodice = QStringLiteral("0000000");
        r.cPec = c.cFEPec;
        r.cTitolo = TitoloPrivati;
        break;
    default:
        break;
    }
    // Any text in cStatoEstero counts as foreign. A mode 4 customer with a state set ends with
    // XXXXXXX, the code SdI uses for recipients abroad, and no PEC.
    if (!c.cStatoEstero.isEmpty()) {
        r.cCodice = QStringLiteral("XXXXXXX");
        r.cPec.clear();
        r.cTitolo = TitoloPrivati;
    }
    // Comes last so that the series wins: in series 6 a foreign customer's XXXXXXX becomes
    // 0000000, while series 5 leaves it alone.
    if (nSezionale > 5) {
        r.cCodice = QStringLiteral("0000000");
        r.cPec.clear();
        r.cTitolo = TitoloIntegrazione;
    }
    return r;
}

// Modes and series map to captions as in InstradamentoNuova, so a new mode belongs in both. Mode 2
// in series 6 first gets TitoloPA, then TitoloIntegrazione.
QString TitoloRegistrata(int nFEModalita, int nSezionale, const QString &cAttuale)
{
    QString t = cAttuale;
    if (nFEModalita == 0 || nFEModalita == 3 || nFEModalita == 4)
        t = TitoloPrivati;
    else if (nFEModalita == 2)
        t = TitoloPA;
    if (nSezionale > 5)
        t = TitoloIntegrazione;
    return t;
}

// Compares upper-case names itself, so the answer is the same on file systems that do and do not
// tell case apart. cNomeFile must be a bare name, without a path.
bool FileInCartella(const QString &cCartella, const QString &cNomeFile)
{
    const QString cercato = cNomeFile.toUpper();
    // Hidden and system files are asked for because entryList otherwise leaves them out. A folder
    // that does not exist gives an empty list, hence false.
    const QStringList file = QDir(cCartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : file)
        if (f.toUpper() == cercato)
            return true;
    return false;
}

} // namespace RegistroFE
