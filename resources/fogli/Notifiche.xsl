<?xml version="1.0" encoding="UTF-8"?>
<!-- The view of the nine SdI notifications built from the templates shipped
     with the program: a title by kind, then the notification's data in one
     table. The notification's own elements carry no namespace; its root is
     told by its local name. The signature is not shown. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template name="dataora">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string-length($v) &gt;= 10 and substring($v, 5, 1) = '-'">
        <xsl:value-of select="concat(substring($v, 9, 2), '/', substring($v, 6, 2), '/', substring($v, 1, 4))"/>
        <xsl:if test="string-length($v) &gt;= 16"><xsl:text> </xsl:text><xsl:value-of select="substring($v, 12, 5)"/></xsl:if>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="/">
    <xsl:variable name="r" select="local-name(/*)"/>
    <xsl:variable name="titolo">
      <xsl:choose>
        <xsl:when test="$r = 'RicevutaConsegna'">Ricevuta di consegna</xsl:when>
        <xsl:when test="$r = 'NotificaScarto'">Notifica di scarto</xsl:when>
        <xsl:when test="$r = 'NotificaMancataConsegna'">Notifica di mancata consegna</xsl:when>
        <xsl:when test="$r = 'NotificaEsito'">Notifica di esito</xsl:when>
        <xsl:when test="$r = 'MetadatiInvioFile'">File dei metadati</xsl:when>
        <xsl:when test="$r = 'NotificaEsitoCommittente'">Notifica di esito committente</xsl:when>
        <xsl:when test="$r = 'ScartoEsitoCommittente'">Scarto esito committente</xsl:when>
        <xsl:when test="$r = 'NotificaDecorrenzaTermini'">Notifica di decorrenza termini</xsl:when>
        <xsl:when test="$r = 'AttestazioneTrasmissioneFattura'">Attestazione di avvenuta trasmissione della fattura con impossibilità di recapito</xsl:when>
        <xsl:otherwise>Notifica</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <html>
      <head><title><xsl:value-of select="$titolo"/></title></head>
      <body bgcolor="#FFFFFF">
        <font face="Arial" size="2">
          <h2><xsl:value-of select="$titolo"/></h2>
          <table border="1" cellspacing="0" cellpadding="3" width="100%">
            <xsl:apply-templates select="/*/*[local-name() != 'Signature']"/>
          </table>
        </font>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="riga">
    <xsl:param name="etichetta"/>
    <xsl:param name="valore"/>
    <tr>
      <td bgcolor="#E0E0E0" width="35%"><b><xsl:value-of select="$etichetta"/></b></td>
      <td><xsl:copy-of select="$valore"/></td>
    </tr>
  </xsl:template>

  <xsl:template match="IdentificativoSdI">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta">Identificativo SdI</xsl:with-param>
      <xsl:with-param name="valore" select="string(.)"/></xsl:call-template>
  </xsl:template>
  <xsl:template match="NomeFile">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta">Nome file</xsl:with-param>
      <xsl:with-param name="valore" select="string(.)"/></xsl:call-template>
  </xsl:template>
  <xsl:template match="DataOraRicezione | DataOraConsegna">
    <xsl:call-template name="riga">
      <xsl:with-param name="etichetta">
        <xsl:choose><xsl:when test="local-name() = 'DataOraRicezione'">Data e ora di ricezione</xsl:when>
          <xsl:otherwise>Data e ora di consegna</xsl:otherwise></xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="valore"><xsl:call-template name="dataora"><xsl:with-param name="v" select="string(.)"/></xsl:call-template></xsl:with-param>
    </xsl:call-template>
  </xsl:template>
  <xsl:template match="Destinatario">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta">Destinatario</xsl:with-param>
      <xsl:with-param name="valore" select="concat(Codice, ' - ', Descrizione)"/></xsl:call-template>
  </xsl:template>
  <xsl:template match="RiferimentoArchivio">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta">Riferimento archivio</xsl:with-param>
      <xsl:with-param name="valore" select="concat(IdentificativoSdI, ' - ', NomeFile)"/></xsl:call-template>
  </xsl:template>
  <xsl:template match="RiferimentoFattura">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta">Riferimento fattura</xsl:with-param>
      <xsl:with-param name="valore" select="concat('n. ', NumeroFattura, ' anno ', AnnoFattura)"/></xsl:call-template>
  </xsl:template>
  <xsl:template match="ListaErrori">
    <xsl:for-each select="Errore">
      <xsl:call-template name="riga"><xsl:with-param name="etichetta">Errore <xsl:value-of select="Codice"/></xsl:with-param>
        <xsl:with-param name="valore" select="string(Descrizione)"/></xsl:call-template>
    </xsl:for-each>
  </xsl:template>
  <xsl:template match="EsitoCommittente">
    <xsl:apply-templates select="*[local-name() != 'Signature']"/>
  </xsl:template>
  <xsl:template match="Esito | Scarto">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta">Esito</xsl:with-param>
      <xsl:with-param name="valore">
        <xsl:value-of select="."/>
        <xsl:choose>
          <xsl:when test=". = 'EC01'"> - Accettazione</xsl:when>
          <xsl:when test=". = 'EC02'"> - Rifiuto</xsl:when>
          <xsl:when test=". = 'EN00'"> - Notifica non conforme al formato</xsl:when>
          <xsl:when test=". = 'EN01'"> - Notifica non ammissibile</xsl:when>
        </xsl:choose>
      </xsl:with-param></xsl:call-template>
  </xsl:template>
  <xsl:template match="HashFileOriginale">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta">Impronta del file originale</xsl:with-param>
      <xsl:with-param name="valore" select="string(.)"/></xsl:call-template>
  </xsl:template>
  <!-- Any other element: its name and its text. -->
  <xsl:template match="*">
    <xsl:call-template name="riga"><xsl:with-param name="etichetta" select="local-name()"/>
      <xsl:with-param name="valore" select="string(.)"/></xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
