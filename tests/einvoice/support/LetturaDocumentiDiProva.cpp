/*
 * Puts a plain XML reader into ServiziAzienda for the object's life and hands the earlier one back
 * at the end, so nested objects must end in reverse order.
 */
#include "LetturaDocumentiDiProva.h"

#include "einvoice/LetturaXml.h"
#include "einvoice/tqGestioneStringheXML.h"

LetturaDocumentiDiProva::LetturaDocumentiDiProva() : m_precedente(ServiziAzienda::RegistraLetturaXml(this)) {}

LetturaDocumentiDiProva::~LetturaDocumentiDiProva()
{
    ServiziAzienda::RegistraLetturaXml(m_precedente);
}

QString LetturaDocumentiDiProva::LeggiDocumentoXml(const QString &cFile, bool)
{
    // The second argument, lNormalizza in the header, changes nothing here.
    return tqGestioneStringheXML::LeggiFileTesto(cFile).remove(QChar(0));
}

QString LetturaDocumentiDiProva::LeggiElementoXml(const QString &cXml, const QString &cElemento)
{
    return ::LetturaXml::LeggiElementoXml(cXml, cElemento);
}
